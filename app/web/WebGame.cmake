# The game as a web page (mahjong.html, .js, .wasm, .data): the generated assets a native mahjong-tool made
# (MAHJONG_WEB_ASSETS), the packaged resources and the two UI fonts preloaded into the page's file system.
set(MAHJONG_WEB_ASSETS "" CACHE PATH "The generated assets folder (mahjong-tool assets) to preload")
if(NOT EXISTS "${MAHJONG_WEB_ASSETS}/manifest.txt")
  message(FATAL_ERROR "MAHJONG_WEB_ASSETS must name a generated assets folder (no manifest.txt in "
                      "'${MAHJONG_WEB_ASSETS}'); scripts/run --web makes one")
endif()
set(web_dir "${CMAKE_CURRENT_SOURCE_DIR}/web")
set(regular_font "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf")
set(bold_font "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf")
set_target_properties(mahjong PROPERTIES SUFFIX ".html")
target_link_options(mahjong PRIVATE
  "SHELL:--preload-file ${MAHJONG_WEB_ASSETS}@/assets"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/resources@/resources"
  "SHELL:--preload-file ${regular_font}@${regular_font}"
  "SHELL:--preload-file ${bold_font}@${bold_font}"
  "SHELL:--pre-js ${web_dir}/pre.js"
  "SHELL:--pre-js ${web_dir}/services.js"
  "SHELL:--shell-file ${web_dir}/shell.html"
  -lidbfs.js -sFORCE_FILESYSTEM=1 -sALLOW_MEMORY_GROWTH=1 -sMINIFY_HTML=0
  # A self-built SDL2 needs these two from emscripten's library (given by file: CMake mangles the `$`).
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${web_dir}/library-funcs.json")
set_property(TARGET mahjong APPEND PROPERTY LINK_DEPENDS "${web_dir}/pre.js" "${web_dir}/services.js"
                                                         "${web_dir}/shell.html"
                                                         "${MAHJONG_WEB_ASSETS}/manifest.txt")

# The floor page the web figures (bench/web/measure.py) measure the game against: SDL alone, built with
# the game's flags and page, only when asked for (`--target mahjong-bare-page`).
add_executable(mahjong-bare-page EXCLUDE_FROM_ALL "${web_dir}/BarePage.cpp")
target_link_libraries(mahjong-bare-page PRIVATE SDL2::SDL2)
set_target_properties(mahjong-bare-page PROPERTIES SUFFIX ".html")
target_link_options(mahjong-bare-page PRIVATE
  "SHELL:--shell-file ${web_dir}/shell.html"
  -lidbfs.js -sFORCE_FILESYSTEM=1 -sALLOW_MEMORY_GROWTH=1 -sMINIFY_HTML=0
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${web_dir}/library-funcs.json")
