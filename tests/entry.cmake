hirasa_add_test(tst_entry LIBS hirasa_data)
