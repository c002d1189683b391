hirasa_add_test(tst_cli LIBS hirasa_cli_lib)
