# Tests of the electronic journal and fiscal-memory cores (GoogleTest).
foreach(name test_journal_render test_ej_request test_fm_files test_fm_reports)
  set(target reports_${name})
  add_executable(${target} ${CMAKE_CURRENT_SOURCE_DIR}/${name}.cpp)
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/tests/common)
  target_link_libraries(${target} PRIVATE reports_journal ecrlink ecrsim texts_any
    GTest::gtest_main GTest::gmock)
  target_compile_definitions(${target} PRIVATE
    TALVEXIO_BIN_DIR="${CMAKE_BINARY_DIR}" TALVEXIO_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 30 PROPERTIES ENVIRONMENT "${TALVEXIO_TEST_ENV}")
endforeach()

# The journal and fiscal-memory views on the window (QtTest, offscreen, simulated register).
if(TALVEXIO_GUI)
  foreach(name test_journal_view test_fiscal_panel)
    set(target reports_${name})
    if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${name}.cpp)
      continue()
    endif()
    add_executable(${target} ${CMAKE_CURRENT_SOURCE_DIR}/${name}.cpp)
    set_target_properties(${target} PROPERTIES AUTOMOC ON)
    target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/tests/app
      ${CMAKE_SOURCE_DIR}/tests/common)
    target_link_libraries(${target} PRIVATE reports_journal_page reports_page talvexio_app ecrlink
      texts_any ecrsim Qt6::Test)
    add_test(NAME ${target} COMMAND ${target})
    set_tests_properties(${target} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 120)
  endforeach()
endif()
