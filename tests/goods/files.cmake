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

# freexl stays out of the window's process: the programs do not link it, and its helper is
# beside them.
if(TARGET Q735Data_ru)
  add_test(NAME goods_xls_reader_apart
    COMMAND sh -c "for p in \"$1\" \"$2\"; do readelf -d \"$p\" | grep -q freexl && exit 1; test -x \"$(dirname \"$p\")/talvexio-xls\" || exit 1; done; exit 0"
            sh $<TARGET_FILE:Q735Data_ru> $<TARGET_FILE:Q735Data_ua>)
endif()
