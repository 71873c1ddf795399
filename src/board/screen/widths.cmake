target_sources(zelvane_core PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/TaskPreviewWidthStore.cpp ${CMAKE_CURRENT_LIST_DIR}/TaskPreviewWidthStore.h
    ${CMAKE_CURRENT_LIST_DIR}/ColumnWidthStore.cpp ${CMAKE_CURRENT_LIST_DIR}/ColumnWidthStore.h)
target_sources(zelvane_ui PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/HoverCursor.cpp ${CMAKE_CURRENT_LIST_DIR}/HoverCursor.h)
