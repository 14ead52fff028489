# The software and SDL renderers draw the demo scene alike. SDL's offscreen driver needs no
# display; the test is skipped where no window can be opened at all.
add_test(NAME RenderCompare.SoftwareMatchesSdl
  COMMAND combyx-renderdemo --compare --out ${PROJECT_BINARY_DIR}/renderdemo.png)
set_tests_properties(RenderCompare.SoftwareMatchesSdl PROPERTIES
  SKIP_RETURN_CODE 77 LABELS runtime ENVIRONMENT "SDL_VIDEODRIVER=offscreen")
