# An optimised build (the package's) is compiled and linked with the flags the
# distribution builds its own packages with, read from dpkg-buildflags with
# every hardening feature on: the stack protector, _FORTIFY_SOURCE, format
# checks, and full RELRO with immediate binding (-z now), so the relocations
# the dynamic linker resolves become read-only before any of our code runs.
# Where dpkg-buildflags is missing (not a Debian system), CMake's own Release
# flags stay.
if(NOT CMAKE_BUILD_TYPE STREQUAL "Release")
    return()
endif()
find_program(DPKG_BUILDFLAGS dpkg-buildflags)
if(NOT DPKG_BUILDFLAGS)
    message(STATUS "dpkg-buildflags not found: the Release build keeps CMake's own flags")
    return()
endif()

function(zelvane_distribution_flags name out)
    # The distribution's options of the environment (DEB_BUILD_MAINT_OPTIONS,
    # DEB_CXXFLAGS_APPEND, …) still apply, after ours.
    execute_process(
        COMMAND ${CMAKE_COMMAND} -E env "DEB_BUILD_MAINT_OPTIONS=hardening=+all $ENV{DEB_BUILD_MAINT_OPTIONS}"
                ${DPKG_BUILDFLAGS} --get ${name}
        WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
        OUTPUT_VARIABLE flags
        OUTPUT_STRIP_TRAILING_WHITESPACE
        COMMAND_ERROR_IS_FATAL ANY)
    # The package is stripped and ships no debugging symbols: -g would only
    # make the build slower and its objects larger. The prefix map only
    # rewrites the paths of debugging symbols and __FILE__, and as it names
    # the source folder it would keep ccache from sharing objects between
    # checkouts (every CI run clones afresh).
    string(REGEX REPLACE "(^| )-g( |$)" " " flags "${flags}")
    string(REGEX REPLACE "(^| )-ffile-prefix-map=[^ ]*" " " flags "${flags}")
    string(REGEX REPLACE "  +" " " flags "${flags}")
    string(STRIP "${flags}" flags)
    set(${out} "${flags}" PARENT_SCOPE)
endfunction()

zelvane_distribution_flags(CPPFLAGS distribution_cppflags)
zelvane_distribution_flags(CXXFLAGS distribution_cxxflags)
zelvane_distribution_flags(LDFLAGS distribution_ldflags)

# Control-flow protection (CET) where the compiler and target take it; the
# distribution's own flags gain it only in later releases.
include(CheckCXXCompilerFlag)
check_cxx_compiler_flag(-fcf-protection ZELVANE_HAS_CF_PROTECTION)
if(ZELVANE_HAS_CF_PROTECTION AND NOT distribution_cxxflags MATCHES "-fcf-protection")
    string(APPEND distribution_cxxflags " -fcf-protection")
endif()

# In place of CMake's "-O3 -DNDEBUG": the distribution's optimisation level
# comes with its flags.
set(CMAKE_CXX_FLAGS_RELEASE "${distribution_cppflags} ${distribution_cxxflags} -DNDEBUG")
foreach(kind EXE SHARED MODULE)
    set(CMAKE_${kind}_LINKER_FLAGS_RELEASE "${distribution_ldflags}")
endforeach()
message(STATUS "Release flags from dpkg-buildflags: ${CMAKE_CXX_FLAGS_RELEASE} | ${distribution_ldflags}")
