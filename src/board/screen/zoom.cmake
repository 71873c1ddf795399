target_sources(zelvane_core PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/BoardZoom.cpp
    ${CMAKE_CURRENT_LIST_DIR}/BoardZoom.h
)
target_sources(zelvane_ui PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/BoardZoomControl.cpp
    ${CMAKE_CURRENT_LIST_DIR}/BoardZoomControl.h
)
target_sources(zelvane_ui PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/BoardZoomEnvironment.cpp
    ${CMAKE_CURRENT_LIST_DIR}/BoardZoomEnvironment.h
)
