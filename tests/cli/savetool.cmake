# combyx-save end to end. Included by tests/CMakeLists.txt to register the test; run with -P to check.
if(NOT CMAKE_SCRIPT_MODE_FILE)
  add_test(NAME savetool.cli
    COMMAND ${CMAKE_COMMAND} -DTOOL=$<TARGET_FILE:savetool>
            -DFIXTURES=${PROJECT_SOURCE_DIR}/tests/game/progress/fixtures
            -DWORK=${CMAKE_CURRENT_BINARY_DIR}/savetool-cli -P ${CMAKE_CURRENT_LIST_FILE})
  set_tests_properties(savetool.cli PROPERTIES LABELS tools)
  return()
endif()

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/data ${WORK}/empty)

# run(<expected exit code> <stdin file or ""> args...) -> OUT, ERR
function(run expected input)
  if(input)
    set(in INPUT_FILE ${input})
  endif()
  execute_process(COMMAND ${TOOL} ${ARGN} ${in} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL expected)
    message(FATAL_ERROR "combyx-save ${ARGN}: exit ${rc}, expected ${expected}\n${err}")
  endif()
  if(expected EQUAL 2 AND (err STREQUAL "" OR NOT out STREQUAL ""))
    message(FATAL_ERROR "combyx-save ${ARGN}: bad input needs a message on stderr and nothing on stdout")
  endif()
  set(OUT "${out}" PARENT_SCOPE)
  set(ERR "${err}" PARENT_SCOPE)
endfunction()

function(expect_equal actual expected what)
  string(STRIP "${actual}" a)
  string(STRIP "${expected}" e)
  if(NOT a STREQUAL e)
    message(FATAL_ERROR "${what}: got\n${a}\nexpected\n${e}")
  endif()
endfunction()

# decode, then encode what it printed: the same stored text.
foreach(name five_levels no_list other_library capacity_300)
  file(READ ${FIXTURES}/${name}.b64 stored)
  run(0 ${FIXTURES}/${name}.b64 decode)
  file(WRITE ${WORK}/${name}.json "${OUT}")
  run(0 ${WORK}/${name}.json encode)
  expect_equal("${OUT}" "${stored}" "encode of decode of ${name}")
endforeach()
file(READ ${WORK}/five_levels.json json)
string(FIND "${json}" "\"m_hintPoints\": 42" at)
if(at EQUAL -1)
  message(FATAL_ERROR "decode shows no hint points:\n${json}")
endif()

# Bad input: exit 2, a message, nothing stored.
file(WRITE ${WORK}/garbage.txt "this is not base64 at all")
file(WRITE ${WORK}/bad.json "{\"library\": \"x\"}")
run(2 ${WORK}/garbage.txt decode)
run(2 ${FIXTURES}/root_level.b64 decode)
run(2 ${WORK}/bad.json encode)
run(2 ${FIXTURES}/five_levels.b64 encode)

# export and import through a data folder.
run(2 "" export ${WORK}/none.txt --data-dir ${WORK}/empty)
run(0 "" import ${FIXTURES}/five_levels.b64 --data-dir ${WORK}/data)
run(2 "" import ${FIXTURES}/null_entry.b64 --data-dir ${WORK}/data)
run(2 "" import ${WORK}/garbage.txt --data-dir ${WORK}/data)
run(0 "" export ${WORK}/exported.txt --data-dir ${WORK}/data)
file(READ ${WORK}/exported.txt exported)
file(READ ${FIXTURES}/five_levels.b64 stored)
expect_equal("${exported}" "${stored}" "export after a refused import")
