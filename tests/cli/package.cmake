# The installed game, run from a temporary prefix away from the checkout (label: package).
if(TARGET combyx)
  add_test(NAME package.install_runs_from_prefix
           COMMAND ${PROJECT_SOURCE_DIR}/tests/package/install_check.sh ${PROJECT_BINARY_DIR})
  set_tests_properties(package.install_runs_from_prefix PROPERTIES
    LABELS package SKIP_RETURN_CODE 77 TIMEOUT 300 RUN_SERIAL TRUE)
endif()
