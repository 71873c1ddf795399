# Markdown block parsing, beside md4c (a CommonMark parser in C) parsing the
# same text. md4c is a peer for speed only; the program never links it.
find_package(PkgConfig REQUIRED)
pkg_check_modules(MD4C REQUIRED IMPORTED_TARGET md4c)
zelvane_add_benchmark(bench_markdown SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_markdown.cpp LIBS PkgConfig::MD4C)
# The markdown view built and laid out beside QTextDocument's markdown import.
zelvane_add_benchmark(bench_markdown_view SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_markdown_view.cpp LIBS zelvane_ui)
# The inline reader on long texts of hostile shapes at 0.5, 1 and 2 MB, beside
# md4c reading the same; prints how each one's time grows with the size.
zelvane_add_benchmark(bench_markdown_inline SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_markdown_inline.cpp
    LIBS PkgConfig::MD4C)
# The screens that show a title and a description, on 1 MB of each (words,
# one word) beside an ordinary task, and a board whose every name is such a
# text: the longest GUI-thread stretch of each.
if(NOT TARGET zelvane_testsupport)
    add_subdirectory(${PROJECT_SOURCE_DIR}/tests/support ${CMAKE_BINARY_DIR}/bench/testsupport)
endif()
zelvane_add_benchmark(bench_LongText SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_LongText.cpp
    LIBS zelvane_ui zelvane_standins zelvane_testsupport)
