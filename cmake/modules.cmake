# One static library per folder of sources, and one test binary per folder of tests, so that a
# half-finished area never stops the others from building.
function(steelwave_module name dir)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  add_library(${name} STATIC ${srcs})
  target_link_libraries(${name} PUBLIC steelwave_options ${ARGN})
endfunction()

function(steelwave_tests name dir)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE steelwave_options GTest::gtest GTest::gtest_main GTest::gmock ${ARGN})
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST WORKING_DIRECTORY ${PROJECT_SOURCE_DIR})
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
