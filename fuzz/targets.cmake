# libFuzzer targets, one per reader of text that comes from outside the program. Built only by
# the fuzz preset (clang with address and undefined-behaviour sanitizers); tools/fuzz runs them.
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  message(FATAL_ERROR "The fuzz targets need clang (the fuzz preset)")
endif()

set(src ${PROJECT_SOURCE_DIR}/src)
set(fuzz_dir ${CMAKE_CURRENT_LIST_DIR})

# Game folders whose readers are fuzzed, built from their sources here so that the targets need
# only the engine libraries, not the whole game.
file(GLOB persistence_srcs CONFIGURE_DEPENDS ${src}/persistence/*.cpp)
add_library(fuzz_persistence STATIC ${persistence_srcs})
target_link_libraries(fuzz_persistence PUBLIC steelwave_options engine_core engine_store)

file(GLOB localization_srcs CONFIGURE_DEPENDS ${src}/localization/*.cpp)
add_library(fuzz_localization STATIC ${localization_srcs})
target_link_libraries(fuzz_localization PUBLIC steelwave_options engine_core engine_store engine_ui)

add_library(fuzz_recording STATIC ${src}/engine/services/input_recording.cpp)
target_link_libraries(fuzz_recording PUBLIC steelwave_options engine_input engine_store engine_render engine_ui
  nlohmann_json::nlohmann_json)

# The server's readers of submissions and display names, on the recording reader.
add_library(fuzz_server STATIC ${src}/server/submission.cpp ${src}/server/display_name.cpp)
target_link_libraries(fuzz_server PUBLIC fuzz_recording)

add_custom_target(fuzz_targets)

# fuzz_<name> from fuzz/<name>.cpp.
function(steelwave_fuzz_target name)
  add_executable(fuzz_${name} ${fuzz_dir}/${name}.cpp ${fuzz_dir}/support.cpp)
  target_include_directories(fuzz_${name} PRIVATE ${fuzz_dir})
  target_link_libraries(fuzz_${name} PRIVATE steelwave_options ${ARGN})
  target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
  add_dependencies(fuzz_targets fuzz_${name})
endfunction()

steelwave_fuzz_target(saved_record fuzz_persistence engine_headless)
steelwave_fuzz_target(preferences engine_store)
steelwave_fuzz_target(save_export engine_store)
steelwave_fuzz_target(leaderboard engine_services engine_headless)
steelwave_fuzz_target(weapon_table content_data)
steelwave_fuzz_target(combo_table content_data)
steelwave_fuzz_target(enemy_table content_data)
steelwave_fuzz_target(wave_table content_data)
steelwave_fuzz_target(rich_text engine_ui engine_input engine_headless)
steelwave_fuzz_target(replay fuzz_recording)
steelwave_fuzz_target(submission fuzz_server)
steelwave_fuzz_target(language_file fuzz_localization fuzz_persistence engine_headless)
