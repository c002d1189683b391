hirasa_add_test(tst_cli LIBS hirasa_cli_lib)
# The crash test stops the real tool part way.
add_dependencies(tst_cli hirasa-cli)
target_compile_definitions(tst_cli PRIVATE HIRASA_CLI_EXECUTABLE="$<TARGET_FILE:hirasa-cli>")
