# The outside measure of a key to the screen: the app's own window on a board
# (app_on_board) and the probe that types into it and watches its damage
# (key_to_screen, XTest and XDamage). scripts/measure-key-to-screen.sh runs
# them under an X server of their own against the standalone test service.
find_package(X11 REQUIRED)
if(NOT TARGET X11::Xtst OR NOT TARGET X11::Xdamage)
    message(FATAL_ERROR "libxtst-dev and libxdamage-dev are needed (scripts/deps.sh installs them)")
endif()
if(NOT TARGET zelvane_testsupport)
    add_subdirectory(${PROJECT_SOURCE_DIR}/tests/support ${CMAKE_BINARY_DIR}/bench/testsupport)
endif()
add_executable(app_on_board ${CMAKE_CURRENT_LIST_DIR}/app_on_board.cpp)
target_link_libraries(app_on_board PRIVATE zelvane_core zelvane_screens)
add_executable(key_to_screen ${CMAKE_CURRENT_LIST_DIR}/key_to_screen.cpp)
target_link_libraries(key_to_screen PRIVATE X11::X11 X11::Xtst X11::Xdamage)
add_dependencies(zelvane_benchmarks app_on_board key_to_screen zelvane-testservice)
