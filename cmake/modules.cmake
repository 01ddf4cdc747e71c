# One static library per area of sources and one test binary per area of tests, so that a
# half-finished area never stops the others from building. An area is added by one line in
# src/CMakeLists.txt:
#
#   steelwave_module(NAME DIRS dir... [SOURCES file...] [DEPS lib...] [TEST_DEPS lib...] [WINDOW])
#
# NAME is a static library of src/<dir>/**.cpp (and SOURCES) linking DEPS, the same on every
# platform. When tests/<dir> holds tests (and the build is not the browser's), NAME_tests is their
# binary, linking NAME, the headless test world and TEST_DEPS. WINDOW marks a binary whose tests
# open a GL window: the system's GL driver and D-Bus leave allocations behind that are not ours,
# so the sanitizer run checks those tests without leak detection (address and undefined-behaviour
# checks stay on).
function(steelwave_module name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "WINDOW" "" "DIRS;SOURCES;DEPS;TEST_DEPS")
  set(srcs ${arg_SOURCES})
  set(test_srcs)
  foreach(dir ${arg_DIRS})
    file(GLOB_RECURSE dir_srcs CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${dir}/*.cpp)
    file(GLOB_RECURSE dir_tests CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/${dir}/*.cpp)
    list(APPEND srcs ${dir_srcs})
    list(APPEND test_srcs ${dir_tests})
  endforeach()
  add_library(${name} STATIC ${srcs})
  target_link_libraries(${name} PUBLIC steelwave_options ${arg_DEPS})
  if(NOT test_srcs OR EMSCRIPTEN)
    return()
  endif()
  add_executable(${name}_tests ${test_srcs})
  target_link_libraries(${name}_tests PRIVATE ${name} engine_headless ${arg_TEST_DEPS} GTest::gtest GTest::gtest_main
    GTest::gmock)
  target_include_directories(${name}_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  # In build/<preset>/tests/, where the developer scripts look for them.
  set_target_properties(${name}_tests PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/tests)
  set(properties)
  if(arg_WINDOW)
    target_link_libraries(${name}_tests PRIVATE test_support)
    set(properties PROPERTIES ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1")
  endif()
  gtest_discover_tests(${name}_tests DISCOVERY_MODE PRE_TEST WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} ${properties})
endfunction()
