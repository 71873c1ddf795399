zelvane_add_test(tst_WidthStore SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_WidthStore.cpp)
zelvane_add_test(tst_HoverCursor SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_HoverCursor.cpp LIBS zelvane_ui)
