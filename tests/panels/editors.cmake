# target editor tests
add_gui_test(func_select_test ${CMAKE_CURRENT_LIST_DIR}/func_select_test.cpp)
