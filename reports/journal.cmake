# Electronic journal and fiscal memory: plain C++, no Qt.
add_library(reports_journal STATIC
  ${CMAKE_CURRENT_SOURCE_DIR}/ej_request.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/fm_daily.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/fm_range.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/fm_reports.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/journal_render.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/text_fmt.cpp)
target_include_directories(reports_journal PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(reports_journal PUBLIC ecrlink texts_iface)
