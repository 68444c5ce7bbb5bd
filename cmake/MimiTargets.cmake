# What every test runs in: headless, with a private home so that no test ever
# touches the learner's real files, and the line mirror checked against its
# document after every change.
set(MIMI_TEST_ENVIRONMENT
  "QT_QPA_PLATFORM=offscreen"
  "MIMI_CHECK_LINE_MIRROR=1"
  "HOME=${CMAKE_BINARY_DIR}/test-home"
  "XDG_DATA_HOME=${CMAKE_BINARY_DIR}/test-home/data"
  "XDG_CONFIG_HOME=${CMAKE_BINARY_DIR}/test-home/config")

# One static library per folder, made of every .cpp/.h directly in it.
function(mimi_folder_library name)
  file(GLOB sources CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h
    ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
endfunction()

# Every tests/*_test.cpp of a folder becomes one GoogleTest executable under CTest.
# Tests run in MIMI_TEST_ENVIRONMENT, each with a home of its own.
function(mimi_folder_tests library main)
  if(NOT MIMI_TESTS)
    return()
  endif()
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*_test.cpp)
  foreach(test_source ${tests})
    get_filename_component(test_name ${test_source} NAME_WE)
    add_executable(${test_name} ${test_source})
    target_link_libraries(${test_name} PRIVATE ${library} ${main} GTest::gtest GTest::gmock Qt6::Test)
    add_test(NAME ${test_name} COMMAND ${test_name})
    # Each test program has a home of its own: tests that run side by side never
    # clear or fill each other's data folder.
    set(home "${CMAKE_BINARY_DIR}/test-home/${test_name}")
    file(MAKE_DIRECTORY "${home}")
    set_tests_properties(${test_name} PROPERTIES
      ENVIRONMENT "${MIMI_TEST_ENVIRONMENT};HOME=${home};XDG_DATA_HOME=${home}/data;XDG_CONFIG_HOME=${home}/config"
      TIMEOUT 600)
  endforeach()
endfunction()
