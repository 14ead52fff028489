# The browser build: the game as index.html + combyx.js + combyx.wasm + combyx.data, and the
# number-format tests as a program for node. Libraries come from scripts/build-web.
set(web_dir ${PROJECT_SOURCE_DIR}/cmake/web)

# ICU's data cut to the game's eight cultures (and the data every culture needs).
set(icu_full ${COMBYX_WEB_PREFIX}/share/icu/icudt72l.dat)
set(icu_cut ${PROJECT_BINARY_DIR}/icu/icudt72l.dat)
add_custom_command(OUTPUT ${icu_cut}
  COMMAND ${web_dir}/cut-icu-data ${icu_full} ${icu_cut} en ko de fr es it ru pt
  DEPENDS ${icu_full} ${web_dir}/cut-icu-data
  COMMENT "Cutting ICU's data to the game's cultures")
add_custom_target(icu_data DEPENDS ${icu_cut})

# The sounds are synthesised by a desktop program: taken from the desktop build.
set(COMBYX_WEB_SOUNDS ${PROJECT_SOURCE_DIR}/build/generated/Resources/Sounds CACHE PATH
  "The desktop build's generated sounds")
if(NOT EXISTS ${COMBYX_WEB_SOUNDS}/click.wav)
  message(FATAL_ERROR "No generated sounds in ${COMBYX_WEB_SOUNDS}: build the desktop game first (scripts/build-web does)")
endif()

# ASYNCIFY cannot pause a function that catches (or cleans up as an exception passes) with
# the browser's exceptions: the app layer is built without exceptions, except the command line's
# reader (src/app/command_line.cpp), which lies outside namespace app (cmake/web/asyncify-only.json).
target_compile_options(combyx PRIVATE $<$<COMPILE_LANGUAGE:CXX>:-fno-exceptions>)
set_source_files_properties(${PROJECT_SOURCE_DIR}/src/app/command_line.cpp DIRECTORY ${PROJECT_SOURCE_DIR}/src/app
  PROPERTIES COMPILE_OPTIONS -fexceptions)

# The page finds its content as an installed copy does: /bin/combyx beside /share/combyx.
set(res /share/combyx/Brevin/Tarvo/Resources)
target_link_options(combyx PRIVATE
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
  # Driven runs (--script, --autoplay) pause in their frame loop: only the app layer, which holds
  # that loop, is instrumented; the frames the browser drives (and everything below app) are not.
  -sASYNCIFY -sASYNCIFY_STACK_SIZE=262144 -sASYNCIFY_ONLY=@${web_dir}/asyncify-only.json
  "SHELL:--js-library ${web_dir}/library.js"
  -sEXIT_RUNTIME=1 -sFORCE_FILESYSTEM=1 -lidbfs.js
  -sMINIFY_HTML=0 -sENVIRONMENT=web
  # SDL's audio and input code (built here, not emscripten's port) calls these from its JS.
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${web_dir}/library-funcs.json
  "SHELL:--shell-file ${web_dir}/shell.html"
  "SHELL:--pre-js ${web_dir}/pre.js"
  "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/assets/Brevin@/share/combyx/Brevin"
  "SHELL:--preload-file ${PROJECT_BINARY_DIR}/generated/Resources/Fonts@${res}/Fonts"
  "SHELL:--preload-file ${COMBYX_WEB_SOUNDS}@${res}/Sounds"
  "SHELL:--preload-file ${icu_cut}@/icu/icudt72l.dat")
# The link optimises the module before ASYNCIFY instruments it, and that inlines functions that
# catch into app's, which this emscripten's ASYNCIFY cannot take. So the link leaves the module as
# the compiler made it (-O1: no inlining), and it is optimised once instrumented.
find_program(COMBYX_WASM_OPT wasm-opt REQUIRED)
target_link_options(combyx PRIVATE -O1)
# For profiles of the page (tests/web/bench.js drag --profile): the functions keep their names.
option(COMBYX_WEB_PROFILING "Keep function names in the page's module for profiling" OFF)
if(COMBYX_WEB_PROFILING)
  target_link_options(combyx PRIVATE --profiling-funcs)
  set(keep_names -g)
endif()
set(optimised ${PROJECT_BINARY_DIR}/combyx.wasm.optimised)
add_custom_command(OUTPUT ${optimised}
  COMMAND ${COMBYX_WASM_OPT} -O3 ${keep_names} --low-memory-unused --zero-filled-memory --mvp-features --enable-simd
    --enable-exception-handling ${PROJECT_BINARY_DIR}/combyx.wasm -o ${PROJECT_BINARY_DIR}/combyx.wasm
  COMMAND ${CMAKE_COMMAND} -E touch ${optimised}
  DEPENDS combyx
  COMMENT "Optimising the instrumented module")
set_target_properties(combyx PROPERTIES SUFFIX ".html")
set_property(TARGET combyx APPEND PROPERTY LINK_DEPENDS ${web_dir}/shell.html ${web_dir}/pre.js
  ${web_dir}/asyncify-only.json ${web_dir}/library.js)
add_dependencies(combyx icu_data combyx_fonts)
# The page is index.html; the script, module and data keep the program's name.
add_custom_target(web_page ALL
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${PROJECT_BINARY_DIR}/combyx.html ${PROJECT_BINARY_DIR}/index.html
  DEPENDS combyx ${optimised})

# The desktop's number-format tests, run under node on the same formatting code. They look at
# cultures beyond the game's, so they take ICU's whole data.
set(gtest_src /usr/src/googletest/googletest)
add_library(web_gtest STATIC ${gtest_src}/src/gtest-all.cc ${gtest_src}/src/gtest_main.cc)
target_include_directories(web_gtest SYSTEM PUBLIC ${gtest_src}/include PRIVATE ${gtest_src})
add_executable(number_format_tests ${PROJECT_SOURCE_DIR}/tests/runtime/text/number_format_test.cpp)
combyx_link_items(test_deps runtime)
target_link_libraries(number_format_tests PRIVATE web_gtest ${test_deps})
target_link_options(number_format_tests PRIVATE -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sENVIRONMENT=node
  -sEXIT_RUNTIME=1 "SHELL:--pre-js ${web_dir}/test-pre.js" "SHELL:--embed-file ${icu_full}@/icu/icudt72l.dat")
set_target_properties(number_format_tests PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})
set_property(TARGET number_format_tests APPEND PROPERTY LINK_DEPENDS ${icu_full})
