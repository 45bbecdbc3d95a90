# panel window benchmark: a commit in the real Film and Substrate windows, offscreen
add_executable(panels_bench ${CMAKE_CURRENT_LIST_DIR}/panels_bench.cpp)
target_link_libraries(panels_bench PRIVATE gui Qt6::Test benchmark::benchmark)
