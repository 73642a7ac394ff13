# The Debian package, made by CPack from the install rules (scripts/package: cpack -G DEB).
# The install rules are the one description of the installed tree, so the package, a plain
# `cmake --install` and the tests of the installed tree cannot drift apart.
set(VELMORA_PACKAGE_MAINTAINER "Gp2 Velmora maintainers <velmora@quillon.invalid>"
    CACHE STRING "Maintainer field of the Debian package")

set(CPACK_PACKAGE_NAME velmora)
set(CPACK_PACKAGE_VENDOR Quillon)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "season manager for the racing game GP2")
set(CPACK_PACKAGE_DESCRIPTION
    "Gp2 Velmora assembles seasons of 16 custom tracks for the 1996 racing
simulation GP2, keeps per-track data and season-wide settings in a .vls
document, installs the season into a GP2 installation in one step and reads
the installed one back. It also manages track files (their information
blocks, computer car setups and jam files), lap times and car setups.
.
The command-line tool velmtool works on the same files without a window.
GP2 and its DOS tools run in DOSBox.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${VELMORA_PACKAGE_MAINTAINER}")
# A tool for a game rather than a game: Debian's games section wants its programs in /usr/games.
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# dpkg-shlibdeps names the Qt, libzip and OpenSSL packages the binaries link.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_BINARY_DIR}/bin)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS dosbox)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# Reproducible: cpack takes every time stamp from SOURCE_DATE_EPOCH, which this sets.
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/dist/package_time.cmake)
set(CPACK_VELMORA_SOURCE_DIR ${PROJECT_SOURCE_DIR})

include(CPack)
