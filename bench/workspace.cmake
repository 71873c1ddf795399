# The full task view: the request card's checks list of 3,000 rows (build and
# resize) beside a QListWidget of the same rows, and a board refresh that
# changes another task with the view open beside the same refresh without it.
if(NOT TARGET zelvane_testsupport)
    add_subdirectory(${PROJECT_SOURCE_DIR}/tests/support ${CMAKE_BINARY_DIR}/bench/testsupport)
endif()
zelvane_add_benchmark(bench_FullTaskView SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_FullTaskView.cpp
    LIBS zelvane_ui zelvane_standins zelvane_testsupport)
