# The reports page: Qt tests, offscreen, against the simulated register (the goods panel's on
# the light host).
if(TALVEXIO_GUI)
  foreach(name test_reports_page_grid test_reports_page_blocks test_reports_page_reads
               test_reports_page_print test_goods_panel test_goods_panel_transfers)
    set(target reports_${name})
    add_executable(${target} ${CMAKE_CURRENT_SOURCE_DIR}/${name}.cpp)
    set_target_properties(${target} PROPERTIES AUTOMOC ON)
    target_include_directories(${target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}
      ${CMAKE_SOURCE_DIR}/tests/app ${CMAKE_SOURCE_DIR}/tests/common)
    target_link_libraries(${target} PRIVATE reports_page talvexio_app ecrlink texts_any ecrsim
      Qt6::Test)
    # Without the window the libraries come in after the message tables: name them again.
    target_link_libraries(${target} PRIVATE reports_files talvexio_host texts_any)
    add_test(NAME ${target} COMMAND ${target})
    set_tests_properties(${target} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 180)
  endforeach()
endif()
