# The reports page (Qt): the report block, the report readers' and printers' buttons, and the
# report grid with its tools. The window builds it into its Repssheet tab.
if(TALVEXIO_GUI)
  add_library(reports_page STATIC
    ${CMAKE_CURRENT_SOURCE_DIR}/goods_panel.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/report_grid_model.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/reports_page.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/reports_page_journal.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/reports_page_print.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/reports_page_reads.cpp)
  set_target_properties(reports_page PROPERTIES AUTOMOC ON)
  target_include_directories(reports_page PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(reports_page PUBLIC reports_files reports_journal_page talvexio_app
    Qt6::Widgets)
  # The window constructs the page (the two static libraries need each other).
  target_link_libraries(talvexio_app PUBLIC reports_page)
endif()
