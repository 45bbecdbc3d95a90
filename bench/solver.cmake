# solver benchmark: ns and heap allocations per par_set::solve
add_executable(solver_bench ${CMAKE_CURRENT_LIST_DIR}/solver_bench.cpp)
target_link_libraries(solver_bench PRIVATE core benchmark::benchmark)
