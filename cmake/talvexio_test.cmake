# One test program: talvexio_test(target SOURCES ... [LIBS ...] [QT] [TEXTS lib] [PREFIX p]
#   [INCLUDES dir ...] [DEPENDS target ...] [TIMEOUT s])
# GoogleTest programs have their cases discovered (names prefixed with PREFIX); QT programs are
# one QtTest run each. Every test runs offscreen, includes tests/common and its own folder, and
# knows the source and build folders. TEXTS is the message table the program links (texts_any,
# both builds' texts in one process, unless said otherwise).
function(talvexio_test target)
  cmake_parse_arguments(T "QT" "TEXTS;PREFIX;TIMEOUT" "SOURCES;LIBS;INCLUDES;DEPENDS" ${ARGN})
  if(NOT T_TEXTS)
    set(T_TEXTS texts_any)
  endif()
  add_executable(${target} ${T_SOURCES})
  talvexio_texts(${target} ${T_TEXTS})
  list(GET T_SOURCES 0 first)
  get_filename_component(first ${first} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  get_filename_component(own_dir ${first} DIRECTORY)
  target_include_directories(${target} PRIVATE ${own_dir} ${PROJECT_SOURCE_DIR}/tests/common
    ${T_INCLUDES})
  target_compile_definitions(${target} PRIVATE
    TALVEXIO_BIN_DIR="${CMAKE_BINARY_DIR}" TALVEXIO_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  if(T_DEPENDS)
    add_dependencies(${target} ${T_DEPENDS})
  endif()
  if(T_QT)
    if(NOT T_TIMEOUT)
      set(T_TIMEOUT 120)
    endif()
    set_target_properties(${target} PROPERTIES AUTOMOC ON)
    target_link_libraries(${target} PRIVATE ${T_LIBS} Qt6::Test)
    add_test(NAME ${target} COMMAND ${target})
    set_tests_properties(${target} PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT ${T_TIMEOUT})
  else()
    target_link_libraries(${target} PRIVATE ${T_LIBS} GTest::gtest_main GTest::gmock)
    gtest_discover_tests(${target} DISCOVERY_TIMEOUT 30 TEST_PREFIX "${T_PREFIX}"
      PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  endif()
endfunction()

# One program a file: talvexio_tests(prefix pattern [EXCLUDE regex] <talvexio_test options>)
# makes prefix_NAME from each file NAME.cpp of this folder that matches the glob pattern.
function(talvexio_tests prefix pattern)
  cmake_parse_arguments(S "" "EXCLUDE" "" ${ARGN})
  file(GLOB files CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${pattern})
  if(S_EXCLUDE)
    list(FILTER files EXCLUDE REGEX "${S_EXCLUDE}")
  endif()
  foreach(f ${files})
    get_filename_component(name ${f} NAME_WE)
    talvexio_test(${prefix}_${name} SOURCES ${f} ${S_UNPARSED_ARGUMENTS})
  endforeach()
endfunction()
