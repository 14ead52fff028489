# combyx-colorcheck: the shipped themes reach their contrasts; a theme that falls short fails with 1.
if(TARGET colorcheck)
  add_test(NAME cli.colorcheck.shipped_themes COMMAND colorcheck)
  # One line per theme and mode, each ok.
  set_tests_properties(cli.colorcheck.shipped_themes PROPERTIES
    PASS_REGULAR_EXPRESSION "Lagoon +day .*ok.*ok\n.*Lagoon +night .*ok.*ok\n.*Honey +night .*ok.*ok"
    FAIL_REGULAR_EXPRESSION "FAIL")
  add_test(NAME cli.colorcheck.shortfall_exits_1 COMMAND sh -c
           "\"$<TARGET_FILE:colorcheck>\" \"${CMAKE_CURRENT_LIST_DIR}/colorcheck_low_contrast.json\"; test $? -eq 1")
  add_test(NAME cli.colorcheck.shortfall_names_the_theme COMMAND colorcheck ${CMAKE_CURRENT_LIST_DIR}/colorcheck_low_contrast.json)
  # The theme and the figure that fell short are named (the exit status is the test above's).
  set_tests_properties(cli.colorcheck.shortfall_names_the_theme PROPERTIES
    PASS_REGULAR_EXPRESSION "Murky +night +1\\.[0-9]+:1 FAIL")
  set_tests_properties(cli.colorcheck.shipped_themes cli.colorcheck.shortfall_exits_1
                       cli.colorcheck.shortfall_names_the_theme PROPERTIES LABELS tools)
endif()
