# The program's own start: the start-up scene hands over to the main scene and its intro screen
# takes input (headless, so the fades and waits pass in stepped time).
add_test(NAME Startup.TheProgramReachesTheIntro
  COMMAND combyx --headless --startup-report --data-dir ${PROJECT_BINARY_DIR}/cli-startup-data)
set_tests_properties(Startup.TheProgramReachesTheIntro PROPERTIES
  LABELS game PASS_REGULAR_EXPRESSION "startup: intro-ready-ms=[0-9.]+ beyond-design-ms=[-0-9.]+ rss-mb=[0-9.]+" TIMEOUT 60)
