# target editor sources
target_sources(gui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/func_select.h
  ${CMAKE_CURRENT_LIST_DIR}/func_select.cpp
  ${CMAKE_CURRENT_LIST_DIR}/func_select_film.cpp
  ${CMAKE_CURRENT_LIST_DIR}/func_select_sub.cpp
)
