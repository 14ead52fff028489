# The game run headless: a run with nothing to load fails with a message instead of exiting 0.
if(TARGET combyx)
  foreach(run IN ITEMS "sandbox_missing_level:--sandbox --level 99999:Level 99999 cannot be loaded"
                       "missing_scene:--scene Nope:There is no scene template Scenes/Nope"
                       "climbing_scene:--scene ../../Nope:There is no scene template")
    string(REPLACE ":" ";" parts "${run}")
    list(GET parts 0 name)
    list(GET parts 1 args)
    list(GET parts 2 message)
    separate_arguments(args)
    add_test(NAME cli.headless.${name}
             COMMAND sh -c "d=$1; shift; \"$0\" --headless --frames 2 --data-dir \"$d\" \"$@\" 2>&1; echo EXIT=$?"
                     $<TARGET_FILE:combyx> ${CMAKE_CURRENT_BINARY_DIR}/headless-data ${args})
    set_tests_properties(cli.headless.${name} PROPERTIES PASS_REGULAR_EXPRESSION "${message}"
                         FAIL_REGULAR_EXPRESSION "EXIT=0" LABELS tools)
  endforeach()
  add_test(NAME cli.headless.level_loads COMMAND combyx --headless --sandbox --level 3 --frames 2
           --data-dir ${CMAKE_CURRENT_BINARY_DIR}/headless-data)
  set_tests_properties(cli.headless.level_loads PROPERTIES LABELS tools)
endif()
