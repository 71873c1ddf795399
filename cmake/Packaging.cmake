# The Debian package of the app: `cpack -G DEB` in a Release build puts what
# `cmake --install` installs (the program, its launcher entry with the
# zelvane:// handler, the icon and the AppStream data) under /usr, and reads
# the package's dependencies off the shared libraries the program links
# (dpkg-shlibdeps, from dpkg-dev). Beside them go what a Debian system expects
# of every package: the copyright file, the changelog and the manual page.
# scripts/package-check.sh builds and checks it (lintian included).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zelvane)
set(CPACK_PACKAGE_VENDOR Zelvane)
set(CPACK_PACKAGE_CONTACT "Zelvane <support@zelvane.com>")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://zelvane.com/")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Team planning boards on your desktop")
set(CPACK_PACKAGE_DESCRIPTION
    "The desktop client of the Zelvane team planning service. Sign in through
your browser, see your boards in the sidebar and work on one board at a time:
move task cards between columns, filter and group them, edit tasks with
markdown, checklists, dates, labels and people, follow linked pull requests
and merge requests, and keep up with your team's activity.")
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION x11)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What the program loads at run time rather than links, so dpkg-shlibdeps
# cannot see it: the icon font every screen draws its symbols with and Qt's
# SVG plugins (the window's icon); libfido2 for security keys (loaded when a
# passkey is first registered) and libpsl for the check of its relying party
# (the video module's own libraries are read off it, as the program's are);
# the keyring that keeps the session token,
# Qt's Wayland platform, the browser launcher the sign-in opens, and
# GStreamer's decoders for video in task texts; the desktop's file chooser
# (through the portal) and GNOME's fonts and text scale (Qt's GTK theme),
# picked with QT_QPA_PLATFORMTHEME as the README says; and Qt's own texts in
# the user's language.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-materialdesignicons-webfont, libqt6svg6, libfido2-1, libpsl5")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
    "gnome-keyring | kwalletmanager, qt6-wayland, xdg-utils, gstreamer1.0-plugins-base, gstreamer1.0-plugins-good, gstreamer1.0-libav, qt6-xdgdesktopportal-platformtheme, qt6-gtk-platformtheme, qt6-translations-l10n")

# The changelog and the manual page go compressed, as Debian keeps them (gzip
# at its best, with no name or time in the header, so the same sources give
# the same bytes). Made with the program, which the package's build asks for.
set(zelvane_package_docs ${CMAKE_BINARY_DIR}/package/changelog.gz ${CMAKE_BINARY_DIR}/package/zelvane.1.gz)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/package/changelog.gz
    COMMAND gzip -9n -c ${PROJECT_SOURCE_DIR}/data/package/changelog > ${CMAKE_BINARY_DIR}/package/changelog.gz
    DEPENDS ${PROJECT_SOURCE_DIR}/data/package/changelog VERBATIM)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/package/zelvane.1.gz
    COMMAND gzip -9n -c ${PROJECT_SOURCE_DIR}/data/zelvane.1 > ${CMAKE_BINARY_DIR}/package/zelvane.1.gz
    DEPENDS ${PROJECT_SOURCE_DIR}/data/zelvane.1 VERBATIM)
add_custom_target(zelvane_package_docs DEPENDS ${zelvane_package_docs})
add_dependencies(zelvane zelvane_package_docs)
install(FILES ${PROJECT_SOURCE_DIR}/data/package/copyright ${CMAKE_BINARY_DIR}/package/changelog.gz
    DESTINATION share/doc/zelvane)
install(FILES ${CMAKE_BINARY_DIR}/package/zelvane.1.gz DESTINATION share/man/man1)
install(FILES ${PROJECT_SOURCE_DIR}/data/package/lintian-overrides DESTINATION share/lintian/overrides
    RENAME zelvane)

# A package holds the program and, of ours beside it, only the video module it
# loads from its library folder: one built with
# our libraries shared (the test build) would need them from the build tree,
# and a sanitized one the sanitizers' run-time. cpack refuses both.
set(CPACK_PROJECT_CONFIG_FILE "${CMAKE_BINARY_DIR}/ZelvanePackageChecks.cmake")
file(CONFIGURE OUTPUT "${CPACK_PROJECT_CONFIG_FILE}" CONTENT [[
set(zelvane_shared "@BUILD_SHARED_LIBS@")
set(zelvane_sanitized "@ZELVANE_SANITIZE@")
if(zelvane_shared OR zelvane_sanitized)
    message(FATAL_ERROR "Package a build with static libraries and no sanitizers (BUILD_SHARED_LIBS and ZELVANE_SANITIZE off), such as a Release build.")
endif()
]] @ONLY)

include(CPack)
