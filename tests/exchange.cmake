hirasa_add_test(tst_importfiles LIBS hirasa_exchange PkgConfig::XLSXWRITER PkgConfig::LIBZIP)
hirasa_add_test(tst_importlists LIBS hirasa_exchange PkgConfig::XLSXWRITER)
hirasa_add_test(tst_importcli LIBS hirasa_cli_lib PkgConfig::XLSXWRITER)
hirasa_add_test(tst_importwindows LIBS hirasa_windows PkgConfig::XLSXWRITER)
# Lists written by LibreOffice and Gnumeric (tests/lists/make-fixtures.sh remakes them).
target_compile_definitions(tst_importlists PRIVATE HIRASA_LIST_FIXTURES="${CMAKE_CURRENT_SOURCE_DIR}/lists")
