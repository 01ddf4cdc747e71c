# One static library per folder of sources, and one test binary per folder of tests, so that a
# half-finished area never stops the others from building.
function(steelwave_module name dir)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  add_library(${name} STATIC ${srcs})
  target_link_libraries(${name} PUBLIC steelwave_options ${ARGN})
endfunction()

# WINDOW marks a binary whose tests open a GL window: the system's GL driver and D-Bus leave
# allocations behind that are not ours, so the sanitizer run checks those tests without leak
# detection (address and undefined-behaviour checks stay on).
function(steelwave_tests name dir)
  cmake_parse_arguments(PARSE_ARGV 2 arg "WINDOW" "" "")
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE steelwave_options GTest::gtest GTest::gtest_main GTest::gmock ${arg_UNPARSED_ARGUMENTS})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  set(properties)
  if(arg_WINDOW)
    target_link_libraries(${name} PRIVATE test_support)
    set(properties PROPERTIES ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1")
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} ${properties})
endfunction()

# Areas that have no sources yet are left out instead of failing the configure step.
function(steelwave_has_sources out dir)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(srcs)
    set(${out} TRUE PARENT_SCOPE)
  else()
    set(${out} FALSE PARENT_SCOPE)
  endif()
endfunction()

# A module for an area that may not have sources yet.
function(steelwave_optional_module name dir)
  steelwave_has_sources(has ${dir})
  if(has)
    steelwave_module(${name} ${dir} ${ARGN})
  endif()
endfunction()
