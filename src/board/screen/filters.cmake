target_sources(zelvane_core PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/BoardFilters.cpp
    ${CMAKE_CURRENT_LIST_DIR}/BoardFilters.h
    ${CMAKE_CURRENT_LIST_DIR}/TaskGrouping.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TaskGrouping.h
)
target_sources(zelvane_ui PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/FilterBar.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FilterBar.h
)
