zelvane_add_test(tst_BoardZoom SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_BoardZoom.cpp)
zelvane_add_test(tst_BoardZoomControl SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_BoardZoomControl.cpp LIBS zelvane_ui)
zelvane_add_test(tst_BoardZoomEnvironment SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_BoardZoomEnvironment.cpp LIBS zelvane_ui)
