# Shared compile settings and the layer helper.
add_library(combyx_warnings INTERFACE)
target_compile_options(combyx_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wno-unused-parameter
  $<$<BOOL:${COMBYX_WERROR}>:-Werror>)

# Layers are linked whole: components that only templates create are referenced by nothing
# else, and a plain static link would drop them together with their type registration.
set(COMBYX_LAYERS runtime framework game solver runtime_sdl)
function(combyx_link_items out)
  set(items)
  foreach(lib IN LISTS ARGN)
    if(lib IN_LIST COMBYX_LAYERS)
      list(APPEND items "$<LINK_LIBRARY:WHOLE_ARCHIVE,${lib}>")
    else()
      list(APPEND items ${lib})
    endif()
  endforeach()
  set(${out} ${items} PARENT_SCOPE)
endfunction()

# A layer library: every .cpp under DIR (recursively) except the folders listed in EXCLUDE.
function(combyx_layer name)
  cmake_parse_arguments(L "" "DIR" "EXCLUDE;PUBLIC_DEPS;PRIVATE_DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${L_DIR}/*.cpp)
  foreach(ex IN LISTS L_EXCLUDE)
    list(FILTER srcs EXCLUDE REGEX "^${L_DIR}/${ex}/")
  endforeach()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  combyx_link_items(deps ${L_PUBLIC_DEPS})
  target_link_libraries(${name} PUBLIC ${deps} PRIVATE combyx_warnings ${L_PRIVATE_DEPS})
endfunction()

# One program from the .cpp files of a folder.
function(combyx_program name)
  cmake_parse_arguments(P "" "DIR;OUTPUT_NAME" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${P_DIR}/*.cpp)
  add_executable(${name} ${srcs})
  combyx_link_items(deps ${P_DEPS})
  target_link_libraries(${name} PRIVATE combyx_warnings ${deps})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})
  if(P_OUTPUT_NAME)
    set_target_properties(${name} PROPERTIES OUTPUT_NAME ${P_OUTPUT_NAME})
  endif()
endfunction()
