# The goods files: CSV, spreadsheets (.xlsx written with libxlsxwriter; .xls read with freexl in
# the helper process talvexio-xls, .xlsx with libzip), HTML, the goods-file viewers and the
# dialogs' name patterns. Plain C++.
find_package(PkgConfig REQUIRED)
pkg_check_modules(FREEXL REQUIRED IMPORTED_TARGET freexl)
pkg_check_modules(XLSXWRITER REQUIRED IMPORTED_TARGET xlsxwriter)
pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)

add_library(goods_files STATIC
  ${CMAKE_CURRENT_SOURCE_DIR}/file_patterns.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/goods_csv.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/goods_file_io.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/goods_file_row.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/goods_file_text.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/goods_html.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/goods_sheet_export.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/goods_sheet_import.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/goods_viewers.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/packet_form.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/sheet_table.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/xls_read.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/xlsx_read.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/xml_stream.cpp)
target_include_directories(goods_files PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(goods_files PUBLIC goods_fields ecrlink texts_iface
  PRIVATE PkgConfig::XLSXWRITER PkgConfig::LIBZIP)

# freexl reads hostile .xls files out of bounds: it runs only in this small helper, never in
# the window's process (which takes just its codes from the header). Built without the
# sanitizers, whose reserved memory the helper's address-space limit would not hold.
add_executable(talvexio-xls ${CMAKE_CURRENT_SOURCE_DIR}/xls_helper.c)
target_link_libraries(talvexio-xls PRIVATE PkgConfig::FREEXL)
if(TALVEXIO_SANITIZE OR TALVEXIO_TSAN)
  target_compile_options(talvexio-xls PRIVATE -fno-sanitize=all)
  target_link_options(talvexio-xls PRIVATE -fno-sanitize=all)
endif()
target_include_directories(goods_files PRIVATE ${FREEXL_INCLUDE_DIRS})
# Beside the running program first; the build tree's helper for the test programs.
target_compile_definitions(goods_files PRIVATE
  TALVEXIO_XLS_HELPER_BUILT="$<TARGET_FILE:talvexio-xls>")
add_dependencies(goods_files talvexio-xls)

# Goods files and the local table meet here: file rows and table records, the shown records,
# the replacing import's table file.
add_library(goods_file_map STATIC ${CMAKE_CURRENT_SOURCE_DIR}/goods_file_map.cpp)
target_link_libraries(goods_file_map PUBLIC goods_files goods_core)
