# Tests of the goods files (plain C++, built with and without Qt). The spreadsheet and HTML
# tests also open the outputs with python3 (openpyxl, xlwt, html.parser) as a real client.
file(GLOB goods_files_tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/test_files_*.cpp)
foreach(f ${goods_files_tests})
  get_filename_component(name ${f} NAME_WE)
  set(target goods_${name})
  add_executable(${target} ${f})
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/tests/common)
  target_link_libraries(${target} PRIVATE goods_file_map goods_files ecrlink texts_any
    GTest::gtest_main GTest::gmock)
  target_compile_definitions(${target} PRIVATE
    TALVEXIO_BIN_DIR="${CMAKE_BINARY_DIR}" TALVEXIO_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 30 PROPERTIES ENVIRONMENT "${TALVEXIO_TEST_ENV}")
endforeach()
