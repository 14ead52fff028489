# The software and SDL renderers draw the demo scene alike. SDL's offscreen driver needs no
# display; the test is skipped where no window can be opened at all.
# The sanitizer preset sets COMBYX_SDL_TEST_DRIVER=dummy: the offscreen driver loads a GL driver
# whose leaks no suppression can name once SDL has unloaded it.
if(NOT COMBYX_SDL_TEST_DRIVER)
  set(COMBYX_SDL_TEST_DRIVER offscreen)
endif()
add_test(NAME RenderCompare.SoftwareMatchesSdl
  COMMAND combyx-renderdemo --compare --out ${PROJECT_BINARY_DIR}/renderdemo.png)
set_tests_properties(RenderCompare.SoftwareMatchesSdl PROPERTIES
  SKIP_RETURN_CODE 77 LABELS runtime ENVIRONMENT "SDL_VIDEODRIVER=${COMBYX_SDL_TEST_DRIVER}")
