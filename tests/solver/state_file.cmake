# state file tests
add_core_test(state_file_tests
  ${CMAKE_CURRENT_LIST_DIR}/state_file_test.cpp
)

# Replays the fuzz targets' corpus through the same checks, without libFuzzer.
add_core_test(state_corpus_tests
  ${CMAKE_CURRENT_LIST_DIR}/state_corpus_test.cpp
  ${PROJECT_SOURCE_DIR}/fuzz/fuzz_checks.cpp
)
target_compile_definitions(state_corpus_tests PRIVATE
  FUZZ_CORPUS_DIR="${PROJECT_SOURCE_DIR}/fuzz/corpus")
