# A short soak of the default build: 30 levels through the real screens, resident memory and the
# live objects at level starts watched after the first 10 (scripts/soak runs the long one).
if(TARGET combyx)
  add_test(NAME Soak.ThirtyLevelsHoldMemoryAndObjects
           COMMAND ${PROJECT_SOURCE_DIR}/scripts/soak --levels 30 --sample 5 --warm 10 --default-only
                   --binary $<TARGET_FILE:combyx>)
  set_tests_properties(Soak.ThirtyLevelsHoldMemoryAndObjects PROPERTIES LABELS game TIMEOUT 300)
endif()
