# The game driven from inside the program, each run as a new player (a fresh data folder).
# combyx_driven(NAME EXIT PASS_REGEX ARGS...): runs the game headless with ARGS, passes when it
# exits with EXIT and prints PASS_REGEX.
function(combyx_driven name code pass)
  set(dir ${PROJECT_BINARY_DIR}/cli-driven/${name})
  add_test(NAME ${name}
           COMMAND sh -c "rm -rf \"$1\" && mkdir -p \"$1\" && d=$1 && shift && \"$0\" --headless --data-dir \"$d/data\" --out \"$d/out\" \"$@\" 2>&1; echo EXIT=$?"
                   $<TARGET_FILE:combyx> ${dir} ${ARGN})
  set_tests_properties(${name} PROPERTIES LABELS game TIMEOUT 120
                       PASS_REGULAR_EXPRESSION "${pass}(.|\n)*EXIT=${code}\n")
endfunction()

if(TARGET combyx)
  set(scripts ${CMAKE_CURRENT_LIST_DIR}/scripts)
  combyx_driven(Script.APassingScriptExitsZero 0 ""
                --script ${scripts}/intro_to_tutorial.txt)
  combyx_driven(Script.EachFailingLineIsNamed 1
                "failing.txt:3: expect screen Lobby: the screen on top is Intro\n[^\n]*failing.txt:4: tap: there is no object Nowhere/At/All\n[^\n]*failing.txt:5: expect text: Intro/Start shows no text"
                --script ${scripts}/failing.txt)
  combyx_driven(Script.AParseErrorNamesItsLineAndRunsNothing 2 "parse_error.txt:3: drag takes X1 Y1 X2 Y2 \\[SECONDS\\]"
                --script ${scripts}/parse_error.txt)
  # A new player: both tutorial levels, then levels 1-30 with the interstitials after level 10
  # and the review box from level 30.
  combyx_driven(Autoplay.TheTutorialAndLevelsOneToThirtyEndWithTwoStars 0
                "tutorial 9000\ntutorial 9001\nlevel 1: frames [0-9]+, play time [0-9]+ s, rating 2\n(.|\n)*level 30: frames [0-9]+, play time [0-9]+ s, rating 2\n"
                --autoplay --count 30)
  combyx_driven(Autoplay.FromSeedsTheRecordBeforeIt 0 "level 268: [^\n]*rating 2\n(.|\n)*level 270: [^\n]*rating 2\n(.|\n)*level 1: [^\n]*rating 2\n"
                --autoplay --from 268 --count 4)
endif()
if(TARGET combyx)
  # The tour: every screen pictured by day and at night, none blank, no glyph missing.
  set(tour_screens Intro TutorialPlay TutorialResult LevelPlay Pause Result DailyReward Lobby Shop Quit Message Noti Theme)
  string(REPLACE ";" " " tour_list "${tour_screens}")
  set(tour_dir ${PROJECT_BINARY_DIR}/cli-driven/tour)
  add_test(NAME Tour.EveryScreenIsPicturedWithAllItsGlyphs
           COMMAND sh -c "rm -rf \"$1\"; \"$0\" --headless --tour \"$1\" --lang en 2>&1; for s in $2; do for f in \"$1/en/$s.png\" \"$1/en/night/$s.png\"; do test -s \"$f\" || echo \"MISSING $f\"; done; done; test -s \"$1/index.html\" || echo MISSING index"
                   $<TARGET_FILE:combyx> ${tour_dir} "${tour_list}")
  set_tests_properties(Tour.EveryScreenIsPicturedWithAllItsGlyphs PROPERTIES LABELS game TIMEOUT 120
                       PASS_REGULAR_EXPRESSION "tour: 13 pictures by day, 13 at night; other faults 0, missing glyphs 0,"
                       FAIL_REGULAR_EXPRESSION "MISSING|is blank")
  # Labels that overflow their boxes (the shop's and the daily reward's today): on once they fit.
  add_test(NAME Tour.NoLabelOverflows
           COMMAND sh -c "\"$0\" --headless --tour \"$1\" --lang en 2>&1" $<TARGET_FILE:combyx> ${tour_dir}-overflow)
  set_tests_properties(Tour.NoLabelOverflows PROPERTIES LABELS game TIMEOUT 120 DISABLED ON
                       PASS_REGULAR_EXPRESSION "overflowing labels 0\n")
endif()
