# combyx-levels on the shipped levels and on a fresh generated range.
if(TARGET combyx-levels)
  set(_levels_dir ${PROJECT_SOURCE_DIR}/assets/Brevin/Tarvo/Resources/Levels)
  add_test(NAME cli.levels.check_shipped COMMAND combyx-levels check ${_levels_dir})
  add_test(NAME cli.levels.solve_draws COMMAND combyx-levels solve ${_levels_dir}/level_0001.json)
  set_tests_properties(cli.levels.solve_draws PROPERTIES PASS_REGULAR_EXPRESSION "solutions: 1\nnodes: [0-9]+\n")
  add_test(NAME cli.levels.generate_then_check COMMAND ${CMAKE_COMMAND} -E chdir ${PROJECT_BINARY_DIR}
           sh -c "rm -rf gen-test && ./combyx-levels generate --from 88 --to 92 --seed 3 --out gen-test --quiet && ./combyx-levels check gen-test")
  add_test(NAME cli.levels.stats_grades COMMAND combyx-levels stats ${_levels_dir})
  set_tests_properties(cli.levels.stats_grades PROPERTIES PASS_REGULAR_EXPRESSION
                       "guesses depth grade\nlevel_0001.json +[0-9]+ .* [0-9]+\\.[0-9][0-9]\n")
  add_test(NAME cli.levels.check_reports_faults COMMAND combyx-levels check ${CMAKE_CURRENT_LIST_DIR}/bad_level.json)
  set_tests_properties(cli.levels.check_reports_faults PROPERTIES WILL_FAIL TRUE)
  set_tests_properties(cli.levels.check_shipped cli.levels.solve_draws cli.levels.generate_then_check
                       cli.levels.stats_grades cli.levels.check_reports_faults PROPERTIES LABELS tools)
endif()
