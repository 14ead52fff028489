# The web build's libraries: static wasm archives that scripts/build-web compiled from Debian's
# sources into COMBYX_WEB_PREFIX, under the same target names the desktop build gets from its
# packages, so the layers' CMake files stay the same.
set(COMBYX_WEB_PREFIX "$ENV{COMBYX_WEB_PREFIX}" CACHE PATH "Where scripts/build-web installed the web libraries")
if(NOT EXISTS "${COMBYX_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "No web libraries in '${COMBYX_WEB_PREFIX}': build with scripts/build-web")
endif()
set(inc ${COMBYX_WEB_PREFIX}/include)
set(lib ${COMBYX_WEB_PREFIX}/lib)

function(combyx_web_target name)
  cmake_parse_arguments(T "" "" "INCLUDES;LIBS;DEPS" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set(files)
  foreach(l IN LISTS T_LIBS)
    list(APPEND files ${lib}/lib${l}.a)
  endforeach()
  set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${T_INCLUDES}"
    INTERFACE_LINK_LIBRARIES "${files};${T_DEPS}")
endfunction()

combyx_web_target(glm::glm INCLUDES ${inc})
combyx_web_target(nlohmann_json::nlohmann_json INCLUDES ${inc})
combyx_web_target(CLI11::CLI11 INCLUDES ${inc})
combyx_web_target(SQLite::SQLite3 INCLUDES ${inc} LIBS sqlite3)
combyx_web_target(ICU::data LIBS icudata)
combyx_web_target(ICU::uc INCLUDES ${inc} LIBS icuuc DEPS ICU::data)
combyx_web_target(ICU::i18n INCLUDES ${inc} LIBS icui18n DEPS ICU::uc)
combyx_web_target(Threads::Threads)
combyx_web_target(PkgConfig::VORBISFILE INCLUDES ${inc} LIBS vorbisfile vorbis ogg)
combyx_web_target(PkgConfig::SDL2 INCLUDES ${inc}/SDL2 LIBS SDL2_ttf SDL2_image harfbuzz freetype SDL2)

# The web toolchain's libc++ predates a few C++20 pieces the sources use; the headers in
# cmake/web/include add them. Exceptions are on (JSON parsing reports errors by throwing), as the
# browser's own: emscripten's older JavaScript exceptions route every call that may throw through
# JavaScript and back. The app layer, which ASYNCIFY pauses, has none (cmake/web/web.cmake).
include_directories(BEFORE SYSTEM ${CMAKE_CURRENT_LIST_DIR}/include)
add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-fwasm-exceptions>)
add_link_options(-fwasm-exceptions)
# Wasm SIMD (every current browser has it): -msse2 takes the desktop's SSE2 row blends and texture
# kernels through emscripten's SSE2-to-wasm headers, the same pixels as on x86-64.
add_compile_options(-msimd128 -msse2)
add_link_options(-msimd128)
# The layers are linked whole (their components register themselves); wasm-ld knows how.
foreach(lang C CXX)
  set(CMAKE_${lang}_LINK_LIBRARY_USING_WHOLE_ARCHIVE "LINKER:--whole-archive" "<LINK_ITEM>" "LINKER:--no-whole-archive")
  set(CMAKE_${lang}_LINK_LIBRARY_USING_WHOLE_ARCHIVE_SUPPORTED TRUE)
endforeach()
