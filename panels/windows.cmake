# panel window sources
target_sources(gui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/panel_common.h ${CMAKE_CURRENT_LIST_DIR}/panel_common.cpp
  ${CMAKE_CURRENT_LIST_DIR}/panel_window.h ${CMAKE_CURRENT_LIST_DIR}/panel_window.cpp
  ${CMAKE_CURRENT_LIST_DIR}/substrate_window.h ${CMAKE_CURRENT_LIST_DIR}/substrate_window.cpp
  ${CMAKE_CURRENT_LIST_DIR}/film_window.h ${CMAKE_CURRENT_LIST_DIR}/film_window.cpp
)
