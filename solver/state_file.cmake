# state file sources
target_sources(core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/state_file.cpp
)
