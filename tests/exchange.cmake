hirasa_add_test(tst_importfiles LIBS hirasa_exchange PkgConfig::XLSXWRITER PkgConfig::LIBZIP)
hirasa_add_test(tst_importlists LIBS hirasa_exchange PkgConfig::XLSXWRITER)
