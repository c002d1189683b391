hirasa_add_test(tst_data LIBS hirasa_data)
