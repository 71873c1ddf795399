target_sources(zelvane_core PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/BoardPanController.cpp ${CMAKE_CURRENT_LIST_DIR}/BoardPanController.h)
target_sources(zelvane_ui PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/BoardPanSurface.cpp ${CMAKE_CURRENT_LIST_DIR}/BoardPanSurface.h)
