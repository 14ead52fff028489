# The game driven from inside the program, each run as a new player (a fresh data folder).
# combyx_driven(NAME EXIT PASS ARGS...): runs the game headless with ARGS; passes when it exits
# with EXIT and its own lines (the driver's: levels, boxes, faults) match PASS. Those lines come
# joined by '|' so the pattern stays on one short line.
function(combyx_driven name code pass)
  set(dir ${PROJECT_BINARY_DIR}/cli-driven/${name})
  add_test(NAME ${name}
           COMMAND sh -c "rm -rf \"$1\" && mkdir -p \"$1\" && d=$1 && shift && \"$0\" --headless --data-dir \"$d/data\" --out \"$d/out\" \"$@\" > \"$d/log\" 2>&1; code=$?; grep -E '^(tutorial |level |message box|service sheet|autoplay:|tour:)|[.]txt:[0-9]+:' \"$d/log\" | tr '\\n' '|'; echo EXIT=$code."
                   $<TARGET_FILE:combyx> ${dir} ${ARGN})
  set_tests_properties(${name} PROPERTIES LABELS game TIMEOUT 120 PASS_REGULAR_EXPRESSION "${pass}.*EXIT=${code}[.]")
endfunction()

if(TARGET combyx)
  set(scripts ${CMAKE_CURRENT_LIST_DIR}/scripts)
  combyx_driven(Script.APassingScriptExitsZero 0 "^" --script ${scripts}/intro_to_tutorial.txt)
  combyx_driven(Script.EachFailingLineIsNamed 1
                "failing.txt:3: expect screen Lobby: the screen on top is Intro[|][^|]*failing.txt:4: tap: there is no object Nowhere/At/All[|][^|]*failing.txt:5: expect text: Intro/Start shows no text[|]"
                --script ${scripts}/failing.txt)
  combyx_driven(Script.AParseErrorNamesItsLineAndRunsNothing 2 "^[^|]*parse_error.txt:3: drag takes X1 Y1 X2 Y2 \\[SECONDS\\][|]"
                --script ${scripts}/parse_error.txt)
  combyx_driven(Script.TheDailyRewardAndAPurchaseGrantHints 0 "^" --script ${scripts}/daily_and_purchase.txt)
  # A new player: both tutorial levels, then levels 1-30, the stand-in interstitial's sheet
  # closed after level 11.
  combyx_driven(Autoplay.TheTutorialAndLevelsOneToThirtyEndWithTwoStars 0
                "^tutorial 9000[|]tutorial 9001[|]level 1: frames [0-9]+, play time [0-9]+ s, rating 2, objects [0-9]+[|].*level 11: [^|]*[|]service sheet: Close[|].*level 30: frames [0-9]+, play time [0-9]+ s, rating 2, objects [0-9]+[|]"
                --autoplay --count 30)
  # The review box after level 30 when online (answered "No"), none offline; the consent screens.
  combyx_driven(Autoplay.TheReviewBoxComesFromLevelThirtyOnline 0
                "level 30: [^|]*rating 2, objects [0-9]+[|]message box: No[|].*level 31: [^|]*rating 2, objects [0-9]+[|]"
                --autoplay --from 29 --count 3 --online)
  combyx_driven(Autoplay.NoReviewBoxOffline 0 "level 30: [^|]*rating 2, objects [0-9]+[|]level 31: [^|]*rating 2, objects [0-9]+[|]"
                --autoplay --from 29 --count 3 --offline)
  combyx_driven(Autoplay.KoreanConsentThenTheTutorial 0 "^message box: Confirm[|]tutorial 9000[|].*level 1: [^|]*rating 2, objects [0-9]+[|]"
                --autoplay --count 1 --country KR)
  combyx_driven(Autoplay.EuropeanConsentThenTheTutorial 0 "^tutorial 9000[|].*level 1: [^|]*rating 2, objects [0-9]+[|]"
                --autoplay --count 1 --country DE)
  # --from seeds the record; after the last level Home, and level 1 again.
  combyx_driven(Autoplay.FromSeedsTheRecordAndWrapsAfterTheLast 0
                "^level 268: [^|]*rating 2, objects [0-9]+[|]level 269: [^|]*[|]level 270: [^|]*rating 2, objects [0-9]+[|]level 1: [^|]*rating 2, objects [0-9]+[|]"
                --autoplay --from 268 --count 4 --offline)
  # The tour: every screen pictured by day, at night and in patterns mode, none blank, no glyph missing.
  set(tour_screens Intro TutorialPlay TutorialResult LevelPlay Pause Result DailyReward Lobby Shop Setting HowToPlay Quit
                   Message Noti Theme EUStipulation KRStipulation WithdrawConsent Edit ServiceSheet)
  string(REPLACE ";" " " tour_list "${tour_screens}")
  set(tour_dir ${PROJECT_BINARY_DIR}/cli-driven/tour)
  add_test(NAME Tour.EveryScreenIsPicturedWithAllItsGlyphs
           COMMAND sh -c "rm -rf \"$1\"; \"$0\" --headless --tour \"$1\" --lang en --patterns > \"$1.log\" 2>&1; grep -E '^tour:' \"$1.log\"; for s in $2; do for f in \"$1/en/$s.png\" \"$1/en/night/$s.png\" \"$1/en/patterns/$s.png\"; do test -s \"$f\" || echo \"MISSING $f\"; done; done; test -s \"$1/index.html\" || echo MISSING index"
                   $<TARGET_FILE:combyx> ${tour_dir} "${tour_list}")
  set_tests_properties(Tour.EveryScreenIsPicturedWithAllItsGlyphs PROPERTIES LABELS game TIMEOUT 120
                       PASS_REGULAR_EXPRESSION "tour: [0-9]+ pictures by day, [0-9]+ at night; other faults 0, missing glyphs 0,"
                       FAIL_REGULAR_EXPRESSION "MISSING|is blank|did not come")
  # Labels that overflow their boxes, by day and at night, one test per language so they run side by side.
  foreach(lang en ko es de fr it ru pt)
    add_test(NAME Tour.NoLabelOverflows.${lang}
             COMMAND sh -c "rm -rf \"$1\"; \"$0\" --headless --tour \"$1\" --lang $2 2>&1 | grep -E '^tour:'"
                     $<TARGET_FILE:combyx> ${tour_dir}-overflow-${lang} ${lang})
    set_tests_properties(Tour.NoLabelOverflows.${lang} PROPERTIES LABELS game TIMEOUT 120
                         PASS_REGULAR_EXPRESSION "overflowing labels 0[^0-9]"
                         FAIL_REGULAR_EXPRESSION "overflows its rectangle")
  endforeach()
endif()
