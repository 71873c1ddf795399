# Opening the board screen taken apart (service, decode, store, columns, card
# layout, first paint), each at 200 and at 2,000 tasks.
if(NOT TARGET zelvane_testsupport)
    add_subdirectory(${PROJECT_SOURCE_DIR}/tests/support ${CMAKE_BINARY_DIR}/bench/testsupport)
endif()
zelvane_add_benchmark(bench_BoardOpenParts SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_BoardOpenParts.cpp
    LIBS zelvane_ui zelvane_standins zelvane_testsupport)
