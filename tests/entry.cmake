hirasa_add_test(tst_entry LIBS hirasa_data)
hirasa_add_test(tst_messageboxes LIBS hirasa_windows)
