# Report data files and the report grid: plain C++, no Qt.
add_library(reports_files STATIC
  ${CMAKE_CURRENT_SOURCE_DIR}/report_grid.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/report_readers.cpp)
target_include_directories(reports_files PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(reports_files PUBLIC ecrlink texts_iface)
