# Report data files and the report grid (plain C++, built with and without Qt).
foreach(name test_report_grid test_report_readers)
  set(target reports_${name})
  add_executable(${target} ${CMAKE_CURRENT_SOURCE_DIR}/${name}.cpp)
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/tests/common)
  target_link_libraries(${target} PRIVATE reports_files ecrlink texts_any ecrsim
    GTest::gtest_main GTest::gmock)
  target_compile_definitions(${target} PRIVATE
    TALVEXIO_BIN_DIR="${CMAKE_BINARY_DIR}" TALVEXIO_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 30 PROPERTIES ENVIRONMENT "${TALVEXIO_TEST_ENV}")
endforeach()
