# Markdown block parsing, beside md4c (a CommonMark parser in C) parsing the
# same text. md4c is a peer for speed only; the program never links it.
find_package(PkgConfig REQUIRED)
pkg_check_modules(MD4C REQUIRED IMPORTED_TARGET md4c)
zelvane_add_benchmark(bench_markdown SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_markdown.cpp LIBS PkgConfig::MD4C)
# The markdown view built and laid out beside QTextDocument's markdown import.
zelvane_add_benchmark(bench_markdown_view SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_markdown_view.cpp LIBS zelvane_ui)
