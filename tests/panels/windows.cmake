# panel window tests
add_gui_test(panel_windows_test
  ${CMAKE_CURRENT_LIST_DIR}/panel_windows_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/panel_test_util.h
)
