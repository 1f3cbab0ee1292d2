# The libraries of the browser build, from the prefix scripts/web/build-deps fills (emscripten's ports
# download from the internet and are never asked for). Included by the top level when MAHJONG_WEB is on.
if(NOT EMSCRIPTEN)
  message(FATAL_ERROR "MAHJONG_WEB needs the emscripten toolchain (emcmake cmake ...)")
endif()
set(MAHJONG_WEB_DEPS "${CMAKE_SOURCE_DIR}/build/web-deps/prefix" CACHE PATH "The web libraries' prefix")
list(APPEND CMAKE_PREFIX_PATH "${MAHJONG_WEB_DEPS}")
list(APPEND CMAKE_FIND_ROOT_PATH "${MAHJONG_WEB_DEPS}")

# Header-only JSON, copied into the prefix by build-deps.
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES
                                                              "${MAHJONG_WEB_DEPS}/include")
add_library(SQLite::SQLite3 STATIC IMPORTED)
set_target_properties(SQLite::SQLite3 PROPERTIES IMPORTED_LOCATION "${MAHJONG_WEB_DEPS}/lib/libsqlite3.a"
                                                 INTERFACE_INCLUDE_DIRECTORIES "${MAHJONG_WEB_DEPS}/include")
# libpng (with zlib) checks the promotion pictures and SDL2_image's config asks for it. Found here, at
# the top, so every folder sees the same PNG::PNG.
find_package(ZLIB REQUIRED)
find_package(PNG REQUIRED)

# The packaged resources are preloaded at /resources (app/CMakeLists.txt).
set(MAHJONG_RESOURCES_DIR "/resources")
# The game's C++ throws and catches (JSON parsing, among others): JavaScript-based exceptions, which
# Debian's prebuilt libc++ has.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# clang 14 says at every routine that its experimental coroutine traits go in LLVM 15 (libc++ 13 has no
# other); the web stand-ins keep the desktop classes' members they do not use.
add_compile_options(-Wno-deprecated-experimental-coroutine -Wno-unused-private-field)

# Emscripten's sysroot carries an SDL2 config that means its downloading port: the prefix's configs are
# named outright.
foreach(lib SDL2 SDL2_ttf SDL2_image SDL2_mixer)
  set(${lib}_DIR "${MAHJONG_WEB_DEPS}/lib/cmake/${lib}")
endforeach()
