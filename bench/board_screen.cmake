# The board screen on a 2,000-task board beside the same on 200 tasks
# (opening, a search keystroke, a zoom step, widgets on screen), an unchanged
# reload with the screen open beside one with no screen, and the main
# window's resident memory with and without the large board. The boards come
# from the test service's large-board seed, served in process over loopback.
if(NOT TARGET zelvane_testsupport)
    add_subdirectory(${PROJECT_SOURCE_DIR}/tests/support ${CMAKE_BINARY_DIR}/bench/testsupport)
endif()
zelvane_add_benchmark(bench_BoardScreen SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_BoardScreen.cpp
    LIBS zelvane_screens zelvane_standins zelvane_testsupport)
# The task panels, the full task view, the card and the filter bar with its
# menus on counts a teammate can reach (10,000 and 100,000 labels on one
# task, 10,000 members) and on texts the size bound does not cover (a 1 MB
# request address, a title behind 10,000 direction overrides), beside the
# same screens on an ordinary task: the longest GUI-thread stretch of each.
zelvane_add_benchmark(bench_HostileCounts SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_HostileCounts.cpp
    LIBS zelvane_ui zelvane_standins zelvane_testsupport)
# The screens that show what teammates wrote at a hostile board's counts
# (500 columns, 10,000 checklist items and comments, 1,000 attachments,
# 2,000 boards, 5,000 notifications) beside ordinary counts: the longest
# GUI-thread stretch of each.
zelvane_add_benchmark(bench_Counts SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_Counts.cpp
    LIBS zelvane_ui zelvane_standins zelvane_testsupport)
# A small board screen left alone for a minute beside a bare window, and an
# unchanged poll with the screen open beside one with no screen, at 2,000 and
# 10,000 tasks; the service in a process of its own.
zelvane_add_benchmark(bench_Idle SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_Idle.cpp
    LIBS zelvane_screens zelvane_standins zelvane_testsupport)
