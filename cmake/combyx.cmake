# Shared compile settings and the layer helper.
add_library(combyx_warnings INTERFACE)
target_compile_options(combyx_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wno-unused-parameter
  $<$<BOOL:${COMBYX_WERROR}>:-Werror>)

# A layer library: every .cpp under DIR (recursively) except the folders listed in EXCLUDE.
function(combyx_layer name)
  cmake_parse_arguments(L "" "DIR" "EXCLUDE;PUBLIC_DEPS;PRIVATE_DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${L_DIR}/*.cpp)
  foreach(ex IN LISTS L_EXCLUDE)
    list(FILTER srcs EXCLUDE REGEX "^${L_DIR}/${ex}/")
  endforeach()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${L_PUBLIC_DEPS} PRIVATE combyx_warnings ${L_PRIVATE_DEPS})
endfunction()

# One program from the .cpp files of a folder.
function(combyx_program name)
  cmake_parse_arguments(P "" "DIR;OUTPUT_NAME" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${P_DIR}/*.cpp)
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE combyx_warnings ${P_DEPS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})
  if(P_OUTPUT_NAME)
    set_target_properties(${name} PROPERTIES OUTPUT_NAME ${P_OUTPUT_NAME})
  endif()
endfunction()
