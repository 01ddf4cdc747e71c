# Included by the fuzz preset right after project(): the fuzz targets join the build once the
# rest of the tree has defined its libraries, so the normal presets never see them (nor need clang).
cmake_language(DEFER DIRECTORY "${CMAKE_SOURCE_DIR}" CALL include "${CMAKE_SOURCE_DIR}/fuzz/targets.cmake")
