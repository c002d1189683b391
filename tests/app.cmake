hirasa_add_test(tst_mainwindow LIBS hirasa_app)
hirasa_add_test(tst_startup LIBS hirasa_app)
hirasa_add_test(tst_actionguard LIBS hirasa_widgets)
