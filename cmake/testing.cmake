# Test helpers shared by every tests/ folder.

# A core test links only the core library (no Qt).
function(add_core_test name)
  add_executable(${name} ${ARGN})
  target_link_libraries(${name} PRIVATE core GTest::gtest GTest::gtest_main)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST)
endfunction()

# A GUI test runs real widgets offscreen; its main (tests/gui_test_main.cpp)
# points the application-data folder at a fresh temporary folder.
function(add_gui_test name)
  add_executable(${name} ${ARGN} ${PROJECT_SOURCE_DIR}/tests/gui_test_main.cpp)
  target_link_libraries(${name} PRIVATE gui Qt6::Test GTest::gtest)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()
