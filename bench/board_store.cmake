# The board store's work on the GUI thread for a large board: a whole reload
# beside a plain fetch-and-parse of the same replies, and every column's task
# list beside one bucketing pass over the tasks.
zelvane_add_benchmark(bench_BoardStore SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_BoardStore.cpp)
