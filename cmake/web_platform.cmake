# What the browser build needs before the modules: the libraries the desktop finds on the system,
# made here under the same target names. Box2D is compiled from Debian's source package (tools/web
# unpacks it and passes STEELWAVE_BOX2D_SOURCE); the header-only libraries come from the system's
# include folder through a folder of links, so no other system header reaches the WebAssembly
# compiler.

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

# Box2D's own sources, as its package lists them.
file(GLOB_RECURSE box2d_srcs CONFIGURE_DEPENDS "${STEELWAVE_BOX2D_SOURCE}/src/*.cpp")
add_library(box2d STATIC ${box2d_srcs})
target_include_directories(box2d SYSTEM PUBLIC "${STEELWAVE_BOX2D_SOURCE}/include")
target_include_directories(box2d PRIVATE "${STEELWAVE_BOX2D_SOURCE}/src")
add_library(box2d::box2d ALIAS box2d)

add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${header_links}")
add_library(PkgConfig::STB INTERFACE IMPORTED)
set_target_properties(PkgConfig::STB PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${header_links}/stb")

# What Emscripten's clang and libc++ need beside the common options: glm through the links, and a
# few of libc++'s gaps filled (web/compat).
function(steelwave_web_options target)
  target_compile_options(${target} INTERFACE -Wno-mismatched-tags -Wno-deprecated-experimental-coroutine
    -include ${PROJECT_SOURCE_DIR}/web/compat/libcxx_compat.h)
  target_include_directories(${target} SYSTEM INTERFACE "${PROJECT_SOURCE_DIR}/web/compat" "${header_links}")
endfunction()
