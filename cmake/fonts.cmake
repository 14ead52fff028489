# Font subsets: the Debian fonts cut down to ASCII, assets/fonts/extra_chars.txt and every character
# of the text tables, written to generated/Resources/Fonts in the build tree where the runtime
# looks after the assets folder. Run as a script (cmake -P) it joins the character files instead.
if(CMAKE_SCRIPT_MODE_FILE)
  set(text "")
  foreach(f IN LISTS INPUTS)
    file(READ "${f}" part)
    string(APPEND text "${part}")
  endforeach()
  file(WRITE "${OUTPUT}.tmp" "${text}")
  file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
  file(REMOVE "${OUTPUT}.tmp")
  return()
endif()

set(COMBYX_FONT_DIR ${PROJECT_BINARY_DIR}/generated/Resources/Fonts)
find_program(PYFTSUBSET pyftsubset)
# Every table under the assets (the text table sits deep in the resource root).
file(GLOB_RECURSE combyx_text_tables CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/assets/*.json)
list(FILTER combyx_text_tables INCLUDE REGEX "/Tables/[^/]+$")
set(combyx_char_inputs ${PROJECT_SOURCE_DIR}/assets/fonts/extra_chars.txt ${combyx_text_tables})
set(combyx_chars ${PROJECT_BINARY_DIR}/generated/font_chars.txt)
add_custom_command(OUTPUT ${combyx_chars}
  COMMAND ${CMAKE_COMMAND} "-DINPUTS=${combyx_char_inputs}" -DOUTPUT=${combyx_chars}
          -P ${PROJECT_SOURCE_DIR}/cmake/fonts.cmake
  DEPENDS ${combyx_char_inputs} ${PROJECT_SOURCE_DIR}/cmake/fonts.cmake
  COMMENT "Collecting the characters the game's text uses"
  VERBATIM)

set(combyx_font_outputs "")
foreach(entry "comfortaa;Comfortaa-Bold" "comfortaa;Comfortaa-Regular" "nanum;NanumSquareRoundB" "nanum;NanumSquareRoundR")
  list(GET entry 0 pkgdir)
  list(GET entry 1 face)
  find_file(COMBYX_FONT_${face} ${face}.ttf PATHS /usr/share/fonts/truetype/${pkgdir} NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
  if(NOT COMBYX_FONT_${face})
    message(WARNING "${face}.ttf not found; run scripts/install-deps (fonts-comfortaa, fonts-nanum)")
    continue()
  endif()
  set(out ${COMBYX_FONT_DIR}/${face}.ttf)
  if(PYFTSUBSET)
    add_custom_command(OUTPUT ${out}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${COMBYX_FONT_DIR}
      COMMAND ${PYFTSUBSET} ${COMBYX_FONT_${face}} --unicodes=U+0020-007E --text-file=${combyx_chars}
              --layout-features=* --output-file=${out}
      DEPENDS ${COMBYX_FONT_${face}} ${combyx_chars}
      COMMENT "Subsetting ${face}")
  else()
    message(WARNING "pyftsubset not found (fonttools); shipping ${face} whole")
    add_custom_command(OUTPUT ${out}
      COMMAND ${CMAKE_COMMAND} -E copy ${COMBYX_FONT_${face}} ${out}
      DEPENDS ${COMBYX_FONT_${face}})
  endif()
  list(APPEND combyx_font_outputs ${out})
endforeach()
add_custom_target(combyx_fonts ALL DEPENDS ${combyx_font_outputs})
