# The GUI thread's longest pause while the 2,000-task board reloads ten times,
# with and without the board screen (the allocator must not hold it up once a
# large reply's memory goes back), beside the same ticking alone; resident
# memory after the reloads. The service runs in a process of its own, forked at the start.
if(NOT TARGET zelvane_testsupport)
    add_subdirectory(${PROJECT_SOURCE_DIR}/tests/support ${CMAKE_BINARY_DIR}/bench/testsupport)
endif()
zelvane_add_benchmark(bench_ReloadPauses SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_ReloadPauses.cpp
    LIBS zelvane_ui zelvane_standins zelvane_testsupport)

# The GUI thread's longest pause while a 100 MB reply comes in, and a reply
# that never ends: how soon it is refused and whether its memory goes back;
# beside the same ticking alone. The service runs in a process of its own.
zelvane_add_benchmark(bench_ReplyLimits SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_ReplyLimits.cpp
    LIBS zelvane_testsupport)
