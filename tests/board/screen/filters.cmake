zelvane_add_test(tst_BoardFilters SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_BoardFilters.cpp)
zelvane_add_test(tst_TaskGrouping SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_TaskGrouping.cpp)
zelvane_add_test(tst_FilterBar SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_FilterBar.cpp LIBS zelvane_ui)
