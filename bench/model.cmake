# Strict decoding of a large board reply beside a plain JSON parse of it.
zelvane_add_benchmark(bench_decode SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_decode.cpp)
