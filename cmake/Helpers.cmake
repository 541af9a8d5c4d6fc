# Adds each listed subfolder that has a CMakeLists.txt, so modules can land one at a time.
# -DGLIDEPATH_SKIP="engine/render;render" leaves folders out of a local build.
function(glidepath_add_subdirectories)
  foreach(dir IN LISTS ARGN)
    if(EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt" AND NOT dir IN_LIST GLIDEPATH_SKIP)
      add_subdirectory(${dir})
    endif()
  endforeach()
endfunction()

# One GoogleTest executable per test folder, each test case registered with CTest.
#   glidepath_add_test(NAME test_engine_core SOURCES a.cpp b.cpp LIBS engine_core)
function(glidepath_add_test)
  cmake_parse_arguments(T "" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${T_NAME} PRIVATE
    GLIDEPATH_ASSETS_DIR="${GLIDEPATH_ASSETS_DIR}"
    GLIDEPATH_TEST_BINARY_DIR="${CMAKE_BINARY_DIR}")
  gtest_discover_tests(${T_NAME} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60)
endfunction()

# One Google Benchmark executable.
function(glidepath_add_bench)
  cmake_parse_arguments(B "" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${B_NAME} ${B_SOURCES})
  target_link_libraries(${B_NAME} PRIVATE ${B_LIBS} benchmark::benchmark benchmark::benchmark_main)
endfunction()
