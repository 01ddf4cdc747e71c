# The game for phone browsers: one WebAssembly program built with Emscripten from the same
# engine and game sources as the desktop, with the web shell in place of SDL. Box2D is compiled
# from Debian's source package (tools/web unpacks it and passes STEELWAVE_BOX2D_SOURCE); the
# header-only libraries come from the system's include folder through a folder of links, so no
# other system header reaches the WebAssembly compiler.

set(STEELWAVE_BOX2D_SOURCE "" CACHE PATH "Unpacked Box2D 2.4 source package")
set(STEELWAVE_WEB_OUTPUT "${PROJECT_SOURCE_DIR}/build/web" CACHE PATH "Where the page is written")
option(STEELWAVE_WEB_TEST_HOOKS "Let the browser test drive the game (never shipped)" OFF)
set(STEELWAVE_FONT_DIR "/usr/share/fonts/truetype/roboto/unhinted" CACHE PATH "Debian's fonts-roboto")

if(NOT EXISTS "${STEELWAVE_BOX2D_SOURCE}/include/box2d/box2d.h")
  message(FATAL_ERROR "STEELWAVE_BOX2D_SOURCE must name an unpacked Box2D 2.4 source (tools/web does this)")
endif()

set(header_links "${CMAKE_BINARY_DIR}/system-headers")
file(MAKE_DIRECTORY "${header_links}")
foreach(dir nlohmann glm stb)
  if(NOT EXISTS "/usr/include/${dir}")
    message(FATAL_ERROR "/usr/include/${dir} is missing: run tools/install-deps")
  endif()
  file(CREATE_LINK "/usr/include/${dir}" "${header_links}/${dir}" SYMBOLIC)
endforeach()

add_library(steelwave_options INTERFACE)
target_compile_definitions(steelwave_options INTERFACE GLM_FORCE_CTOR_INIT GLM_ENABLE_EXPERIMENTAL
  STEELWAVE_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
target_compile_options(steelwave_options INTERFACE -Wall -Wextra -Wno-missing-field-initializers
  -Wno-mismatched-tags -Wno-deprecated-experimental-coroutine -include ${PROJECT_SOURCE_DIR}/web/compat/libcxx_compat.h)
if(STEELWAVE_WERROR)
  target_compile_options(steelwave_options INTERFACE -Werror)
endif()
target_include_directories(steelwave_options INTERFACE ${PROJECT_SOURCE_DIR}/src)
target_include_directories(steelwave_options SYSTEM INTERFACE "${PROJECT_SOURCE_DIR}/web/compat" "${header_links}"
  "${header_links}/stb")

file(GLOB_RECURSE box2d_srcs CONFIGURE_DEPENDS "${STEELWAVE_BOX2D_SOURCE}/src/*.cpp")
add_library(box2d STATIC ${box2d_srcs})
target_include_directories(box2d SYSTEM PUBLIC "${STEELWAVE_BOX2D_SOURCE}/include")
target_include_directories(box2d PRIVATE "${STEELWAVE_BOX2D_SOURCE}/src")

# Every folder of src/ but the desktop's entry point; the desktop's SDL pieces, the bot and the
# showcase stay out.
file(GLOB_RECURSE web_srcs CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/src/*.cpp")
list(FILTER web_srcs EXCLUDE REGEX "/src/app/")
list(FILTER web_srcs EXCLUDE REGEX "/src/engine/backends/desktop/desktop_shell\\.cpp$")
list(FILTER web_srcs EXCLUDE REGEX "/src/engine/audio/sdl_audio_device\\.cpp$")
list(FILTER web_srcs EXCLUDE REGEX "/src/content/(bot|showcase)/")
if(STEELWAVE_WEB_TEST_HOOKS)
  list(APPEND web_srcs ${PROJECT_SOURCE_DIR}/src/content/bot/arena_crowd.cpp)
endif()

add_executable(steelwave ${PROJECT_SOURCE_DIR}/src/app/web_main.cpp ${PROJECT_SOURCE_DIR}/src/app/web_sound_worker.cpp
  ${web_srcs})
target_link_libraries(steelwave PRIVATE steelwave_options box2d)
if(STEELWAVE_WEB_TEST_HOOKS)
  target_compile_definitions(steelwave PRIVATE STEELWAVE_WEB_TEST_HOOKS=1)
endif()

set(exported _main _malloc _free _steelwave_status _steelwave_export_save _steelwave_import_save _steelwave_import_text
  _steelwave_sound_receive _steelwave_sound_made _steelwave_sound_refused)
if(STEELWAVE_WEB_TEST_HOOKS)
  list(APPEND exported _steelwave_test_set_gold _steelwave_test_crowd _steelwave_test_buy _steelwave_test_rect
    _steelwave_test_open _steelwave_test_lose)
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
file(GLOB sound_srcs CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/src/content/sound/*.cpp"
  "${PROJECT_SOURCE_DIR}/src/engine/synth/*.cpp")
list(FILTER sound_srcs EXCLUDE REGEX "/sound_maker\\.cpp$")
add_executable(steelwave_sounds ${PROJECT_SOURCE_DIR}/src/app/web_sounds.cpp ${sound_srcs}
  ${PROJECT_SOURCE_DIR}/src/engine/audio/audio_clip.cpp ${PROJECT_SOURCE_DIR}/src/engine/audio/wav_file.cpp
  ${PROJECT_SOURCE_DIR}/src/engine/core/log.cpp ${PROJECT_SOURCE_DIR}/src/engine/core/parallel.cpp)
target_link_libraries(steelwave_sounds PRIVATE steelwave_options)
target_link_options(steelwave_sounds PRIVATE -sENVIRONMENT=worker -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=0
  -sEXPORTED_FUNCTIONS=_main,_malloc,_free,_steelwave_sound_make
  "SHELL:--pre-js ${PROJECT_SOURCE_DIR}/web/sound_worker.js" "SHELL:--closure 0")
set_property(TARGET steelwave_sounds APPEND PROPERTY LINK_DEPENDS ${PROJECT_SOURCE_DIR}/web/sound_worker.js)
set_target_properties(steelwave_sounds PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${STEELWAVE_WEB_OUTPUT}" SUFFIX ".js")
add_dependencies(steelwave steelwave_sounds)

# The icons are painted by the game's own painter, in a small program run with node on the
# build machine's files.
file(GLOB icon_srcs CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/src/engine/core/*.cpp"
  "${PROJECT_SOURCE_DIR}/src/engine/paint/*.cpp" "${PROJECT_SOURCE_DIR}/src/engine/paint/detail/*.cpp"
  "${PROJECT_SOURCE_DIR}/src/content/icons/*.cpp")
add_executable(steelwave_icons ${PROJECT_SOURCE_DIR}/src/app/web_icons.cpp ${icon_srcs})
target_link_libraries(steelwave_icons PRIVATE steelwave_options)
target_link_options(steelwave_icons PRIVATE -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1 -sSINGLE_FILE=1
  -sALLOW_MEMORY_GROWTH=1 "SHELL:--closure 0")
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
