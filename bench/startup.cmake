# The app's first window, signed out, beside a bare Qt widget window and the
# same window with a line of text: each a fresh process until its first paint.
add_executable(startup_peer ${CMAKE_CURRENT_LIST_DIR}/startup_peer.cpp ${PROJECT_SOURCE_DIR}/src/app/StartupProbe.cpp
    ${PROJECT_SOURCE_DIR}/src/ui/kit/AfterFirstPaint.cpp)
target_include_directories(startup_peer PRIVATE ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(startup_peer PRIVATE Qt6::Widgets)
zelvane_add_benchmark(bench_startup SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_startup.cpp)
target_compile_definitions(bench_startup PRIVATE ZELVANE_APP_PATH="$<TARGET_FILE:zelvane>"
                                                 STARTUP_PEER_PATH="$<TARGET_FILE:startup_peer>")
add_dependencies(bench_startup zelvane startup_peer)
