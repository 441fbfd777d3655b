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

# The journal and fiscal-memory views of the reports page (Qt).
if(TALVEXIO_GUI)
  add_library(reports_journal_page STATIC
    ${CMAKE_CURRENT_SOURCE_DIR}/ej_flags_dialog.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/fiscal_panel.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/journal_grid_fill.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/journal_view.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/open_file_dialog.cpp)
  set_target_properties(reports_journal_page PROPERTIES AUTOMOC ON)
  target_include_directories(reports_journal_page PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(reports_journal_page PUBLIC reports_journal reports_files talvexio_host
    Qt6::Core Qt6::Gui Qt6::Widgets)
endif()
