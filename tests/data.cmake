hirasa_add_test(tst_data LIBS hirasa_data)
hirasa_add_test(tst_databasesettings LIBS hirasa_data)
