# The page for phone browsers around the `steelwave` program (src/CMakeLists.txt links it from
# the same modules as the desktop's): what the program exports to the page, its packed files, the
# web app's icons, manifest and service worker.

set(exported _main _steelwave_status _steelwave_export_save _steelwave_import_save _steelwave_import_text)
if(STEELWAVE_WEB_TEST_HOOKS)
  list(APPEND exported _steelwave_test_set_gold _steelwave_test_crowd _steelwave_test_buy)
endif()
list(JOIN exported "," exported_list)

# The fonts keep their Debian paths inside the page's file system, so the font registry finds
# them where it looks on the desktop.
set(fonts RobotoTTF/Roboto-Regular.ttf RobotoTTF/Roboto-Bold.ttf RobotoCondensed-Bold.ttf)
set(preload "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/assets@/assets")
foreach(font ${fonts})
  list(APPEND preload "SHELL:--preload-file ${STEELWAVE_FONT_DIR}/${font}@${STEELWAVE_FONT_DIR}/${font}")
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
# The icons are painted by the game's own painter, in a small program run with node on the
# build machine's files.
add_executable(steelwave_icons ${PROJECT_SOURCE_DIR}/src/app/web_icons.cpp)
target_link_libraries(steelwave_icons PRIVATE content_icons engine_paint engine_core)
target_link_options(steelwave_icons PRIVATE -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1 -sSINGLE_FILE=1
  -sALLOW_MEMORY_GROWTH=1 "SHELL:--closure 0")
set(icons icon-192.png icon-512.png icon-maskable-512.png apple-touch-icon.png)
list(TRANSFORM icons PREPEND "${STEELWAVE_WEB_OUTPUT}/" OUTPUT_VARIABLE icon_files)
add_custom_command(OUTPUT ${icon_files}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${STEELWAVE_WEB_OUTPUT}
  COMMAND node $<TARGET_FILE:steelwave_icons> ${STEELWAVE_WEB_OUTPUT}
  DEPENDS steelwave_icons
  COMMENT "Painting the web app's icons")

foreach(file index.html manifest.webmanifest)
  add_custom_command(OUTPUT ${STEELWAVE_WEB_OUTPUT}/${file}
    COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/web/${file} ${STEELWAVE_WEB_OUTPUT}/${file}
    DEPENDS ${PROJECT_SOURCE_DIR}/web/${file})
endforeach()
add_custom_command(OUTPUT ${STEELWAVE_WEB_OUTPUT}/sw.js
  COMMAND ${CMAKE_COMMAND} -DTEMPLATE=${PROJECT_SOURCE_DIR}/web/sw.js -DOUTPUT=${STEELWAVE_WEB_OUTPUT}/sw.js
    -DDIR=${STEELWAVE_WEB_OUTPUT} -P ${PROJECT_SOURCE_DIR}/cmake/web_worker.cmake
  DEPENDS steelwave ${PROJECT_SOURCE_DIR}/web/sw.js ${PROJECT_SOURCE_DIR}/cmake/web_worker.cmake
    ${STEELWAVE_WEB_OUTPUT}/index.html ${STEELWAVE_WEB_OUTPUT}/manifest.webmanifest ${icon_files})
add_custom_target(web_page ALL DEPENDS ${STEELWAVE_WEB_OUTPUT}/index.html ${STEELWAVE_WEB_OUTPUT}/manifest.webmanifest
  ${icon_files} ${STEELWAVE_WEB_OUTPUT}/sw.js)
