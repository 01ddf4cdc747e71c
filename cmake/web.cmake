# The page for phone browsers around the `steelwave` program (src/CMakeLists.txt links it from
# the same modules as the desktop's): what the program exports to the page, its packed files, the
# web app's icons, manifest and service worker.

set(exported _main _malloc _free _steelwave_status _steelwave_export_save _steelwave_import_save _steelwave_import_text
  _steelwave_sound_receive _steelwave_sound_made _steelwave_sound_refused)
if(STEELWAVE_WEB_TEST_HOOKS)
  list(APPEND exported _steelwave_test_set_gold _steelwave_test_crowd _steelwave_test_buy _steelwave_test_rect
    _steelwave_test_open _steelwave_test_lose _steelwave_test_replay _steelwave_test_state)
endif()
list(JOIN exported "," exported_list)

# The fonts, cut to the characters the game can show (cmake/web_fonts.py, which fails when a cut
# font lacks one the whole font has), keep their Debian paths inside the page's file system, so
# the font registry finds them where it looks on the desktop.
set(fonts RobotoTTF/Roboto-Regular.ttf RobotoTTF/Roboto-Bold.ttf RobotoCondensed-Bold.ttf)
set(font_cuts "${CMAKE_BINARY_DIR}/fonts")
file(GLOB_RECURSE font_texts CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/assets/*.json" "${PROJECT_SOURCE_DIR}/src/*.cpp"
  "${PROJECT_SOURCE_DIR}/src/*.h")
list(TRANSFORM fonts PREPEND "${font_cuts}/" OUTPUT_VARIABLE font_files)
add_custom_command(OUTPUT ${font_files}
  COMMAND /usr/bin/python3 ${PROJECT_SOURCE_DIR}/cmake/web_fonts.py ${PROJECT_SOURCE_DIR} ${STEELWAVE_FONT_DIR}
    ${font_cuts} ${fonts}
  DEPENDS ${PROJECT_SOURCE_DIR}/cmake/web_fonts.py ${font_texts}
  COMMENT "Cutting the fonts to the game's characters")
add_custom_target(web_fonts DEPENDS ${font_files})
add_dependencies(steelwave web_fonts)
set_property(TARGET steelwave APPEND PROPERTY LINK_DEPENDS ${font_files})
set(preload "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/assets@/assets")
foreach(font ${fonts})
  list(APPEND preload "SHELL:--preload-file ${font_cuts}/${font}@${STEELWAVE_FONT_DIR}/${font}")
endforeach()

target_link_options(steelwave PRIVATE
  -sENVIRONMENT=web
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
  -sEXIT_RUNTIME=0
  -sEXPORTED_FUNCTIONS=${exported_list}
  -sEXPORTED_RUNTIME_METHODS=FS,UTF8ToString,ccall,addRunDependency,removeRunDependency
  -lidbfs.js
  "SHELL:--pre-js ${PROJECT_SOURCE_DIR}/web/pre.js"
  "SHELL:--closure 0"
  ${preload})
set_property(TARGET steelwave APPEND PROPERTY LINK_DEPENDS ${PROJECT_SOURCE_DIR}/web/pre.js)
set_target_properties(steelwave PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${STEELWAVE_WEB_OUTPUT}" SUFFIX ".js")
# The sound worker (steelwave_sounds.js and .wasm): the sound recipes alone, built for a worker,
# so the game's sounds are made off the page's main thread (src/app/web_sound_worker.cpp).
add_executable(steelwave_sounds ${PROJECT_SOURCE_DIR}/src/app/web_sounds.cpp)
target_link_libraries(steelwave_sounds PRIVATE content_sound engine_synth engine_audio engine_core)
target_link_options(steelwave_sounds PRIVATE -sENVIRONMENT=worker -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=0
  -sEXPORTED_FUNCTIONS=_main,_malloc,_free,_steelwave_sound_make
  "SHELL:--pre-js ${PROJECT_SOURCE_DIR}/web/sound_worker.js" "SHELL:--closure 0")
set_property(TARGET steelwave_sounds APPEND PROPERTY LINK_DEPENDS ${PROJECT_SOURCE_DIR}/web/sound_worker.js)
set_target_properties(steelwave_sounds PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${STEELWAVE_WEB_OUTPUT}" SUFFIX ".js")
add_dependencies(steelwave steelwave_sounds)

# The icons are painted by the game's own painter, in a small program run with node on the
# build machine's files.
add_executable(steelwave_icons ${PROJECT_SOURCE_DIR}/src/app/web_icons.cpp)
target_link_libraries(steelwave_icons PRIVATE content_icons engine_paint engine_core)
target_link_options(steelwave_icons PRIVATE -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1 -sSINGLE_FILE=1
  -sALLOW_MEMORY_GROWTH=1 "SHELL:--closure 0")
# The replay checker (steelwave_replay.js): the same simulation as the page, headless under node,
# so a match recorded in a browser can be played again bit for bit off the page (kept out of the
# served folder).
add_executable(steelwave_replay ${PROJECT_SOURCE_DIR}/src/app/replay_check.cpp)
target_link_libraries(steelwave_replay PRIVATE assembly harness_bot engine_headless)
target_link_options(steelwave_replay PRIVATE -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1 -sSINGLE_FILE=1
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864 "SHELL:--closure 0")
set_target_properties(steelwave_replay PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}" SUFFIX ".js")
add_dependencies(steelwave steelwave_replay)

set(icons icon-192.png icon-512.png icon-maskable-512.png apple-touch-icon.png)
list(TRANSFORM icons PREPEND "${STEELWAVE_WEB_OUTPUT}/" OUTPUT_VARIABLE icon_files)
add_custom_command(OUTPUT ${icon_files}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${STEELWAVE_WEB_OUTPUT}
  COMMAND node $<TARGET_FILE:steelwave_icons> ${STEELWAVE_WEB_OUTPUT}
  COMMAND sh ${PROJECT_SOURCE_DIR}/cmake/web_squeeze_png.sh ${icon_files}
  DEPENDS steelwave_icons ${PROJECT_SOURCE_DIR}/cmake/web_squeeze_png.sh
  COMMENT "Painting the web app's icons")

foreach(file index.html manifest.webmanifest)
  add_custom_command(OUTPUT ${STEELWAVE_WEB_OUTPUT}/${file}
    COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/web/${file} ${STEELWAVE_WEB_OUTPUT}/${file}
    DEPENDS ${PROJECT_SOURCE_DIR}/web/${file})
endforeach()
add_custom_command(OUTPUT ${STEELWAVE_WEB_OUTPUT}/sw.js
  COMMAND ${CMAKE_COMMAND} -DTEMPLATE=${PROJECT_SOURCE_DIR}/web/sw.js -DOUTPUT=${STEELWAVE_WEB_OUTPUT}/sw.js
    -DDIR=${STEELWAVE_WEB_OUTPUT} -P ${PROJECT_SOURCE_DIR}/cmake/web_worker.cmake
  DEPENDS steelwave steelwave_sounds ${PROJECT_SOURCE_DIR}/web/sw.js ${PROJECT_SOURCE_DIR}/cmake/web_worker.cmake
    ${STEELWAVE_WEB_OUTPUT}/index.html ${STEELWAVE_WEB_OUTPUT}/manifest.webmanifest ${icon_files})
add_custom_target(web_page ALL DEPENDS ${STEELWAVE_WEB_OUTPUT}/index.html ${STEELWAVE_WEB_OUTPUT}/manifest.webmanifest
  ${icon_files} ${STEELWAVE_WEB_OUTPUT}/sw.js)
