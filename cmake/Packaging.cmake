# SPDX-License-Identifier: MIT
# The Debian package, made by CPack from the install rules: cpack -G DEB in a build configured
# with CMAKE_INSTALL_PREFIX=/usr and Debian's build flags (scripts/build-package.sh does both).
# dpkg-shlibdeps finds the libraries' packages; the PC console fonts are installed with the program.

# The project, as the copyright file names it to whoever wants to reach upstream.
set(VELTRANE_PROJECT_CONTACT "veltrane developers <veltrane@example.org>")
# Whoever builds the package for others maintains it: the address Debian's tools use (DEBFULLNAME,
# DEBEMAIL) in this configure's environment, or the project. Not cached: build-package.sh
# configures each build, and its environment decides.
if(DEFINED ENV{DEBEMAIL} AND DEFINED ENV{DEBFULLNAME})
  set(VELTRANE_PACKAGE_MAINTAINER "$ENV{DEBFULLNAME} <$ENV{DEBEMAIL}>")
else()
  set(VELTRANE_PACKAGE_MAINTAINER "${VELTRANE_PROJECT_CONTACT}")
endif()

# Where the project lives: the package's Homepage and the software centres' link.
set(VELTRANE_REPOSITORY_URL "https://example.org/veltrane"
  CACHE STRING "The project's repository address (Homepage, AppStream URL)")
# Where the repository's files are served one by one: the screenshots software centres show.
set(VELTRANE_REPOSITORY_FILES_URL "${VELTRANE_REPOSITORY_URL}/raw/main"
  CACHE STRING "The address of the repository's files (AppStream screenshots)")

set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${VELTRANE_REPOSITORY_URL}")
set(CPACK_PACKAGE_NAME veltrane)
set(CPACK_PACKAGE_VENDOR "veltrane developers")
set(CPACK_PACKAGE_CONTACT "${VELTRANE_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "test program of the Veltrane calorimeter rig")
# One line of the package's long description per line here.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "veltrane replays the rig's recorded data files through the calorimeter's\n"
  "energy balance and shows a live table of 72 channels and a strip chart with\n"
  "the energy balance summary. It keeps the rig's channel configuration in\n"
  "constants files that are loaded, edited in dialogs and saved, loads the\n"
  "output converters, tracks the gas reading and prints the list of channel\n"
  "names. It runs in a terminal or in a window of its own, on a simulated\n"
  "acquisition board or the real one.\n"
  "\n"
  "veltrane-data converts constants files to and from CSV, writes data files\n"
  "as CSV, replays them at full speed with the program's own computations, and\n"
  "makes data with the rig model.\n"
  "\n"
  "A sample rig, the man pages, bash completion and a desktop entry are\n"
  "included.")
set(CPACK_PACKAGING_INSTALL_PREFIX "${CMAKE_INSTALL_PREFIX}")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "cups-client")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "bash-completion")
# Stripped as Debian strips, the debug information kept beside the package. (CPack's own -dbgsym
# package lists its files by their build paths in md5sums, which dpkg refuses.)
set(CPACK_PRE_BUILD_SCRIPTS "${PROJECT_SOURCE_DIR}/cmake/PackageStrip.cmake")
# Every time stamp in the package is the release's.
configure_file("${PROJECT_SOURCE_DIR}/cmake/PackageOptions.cmake.in"
  "${PROJECT_BINARY_DIR}/PackageOptions.cmake" @ONLY)
set(CPACK_PROJECT_CONFIG_FILE "${PROJECT_BINARY_DIR}/PackageOptions.cmake")
include(CPack)
