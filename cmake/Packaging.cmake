# SPDX-License-Identifier: MIT
# The Debian packages, made by CPack from the install rules: cpack -G DEB in a build configured
# with CMAKE_INSTALL_PREFIX=/usr and Debian's build flags (scripts/build-package.sh does both).
# dpkg-shlibdeps finds the libraries' packages. Each install rule names its package as its
# component.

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
# Three packages, one for each install component: the program with its desktop files, the batch
# tool (which an analyst's server installs alone: no SDL, X11, ALSA or CUPS), and what both use.
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL veltrane veltrane-data veltrane-common)
set(CPACK_PACKAGE_NAME veltrane)
set(CPACK_PACKAGE_VENDOR "veltrane developers")
set(CPACK_PACKAGE_CONTACT "${VELTRANE_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX "${CMAKE_INSTALL_PREFIX}")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${VELTRANE_REPOSITORY_URL}")
set(CPACK_DEBIAN_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(VELTRANE_PACKAGE_VERSION "${PROJECT_VERSION}-${CPACK_DEBIAN_PACKAGE_RELEASE}")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(common_dependency "veltrane-common (= ${VELTRANE_PACKAGE_VERSION})")
# Before the split one package, veltrane, held the batch tool and the shared files: the two that now
# hold them take them over from it, and it is upgraded with them.
set(taken_from_veltrane "veltrane (<< ${VELTRANE_PACKAGE_VERSION})")

# Each package's description: its summary line, then one line of the long description per line.
set(CPACK_DEBIAN_VELTRANE_PACKAGE_NAME veltrane)
string(CONCAT CPACK_DEBIAN_VELTRANE_DESCRIPTION
  "test program of the Veltrane calorimeter rig\n"
  "veltrane replays the rig's recorded data files through the calorimeter's\n"
  "energy balance and shows a live table of 72 channels and a strip chart with\n"
  "the energy balance summary. It keeps the rig's channel configuration in\n"
  "constants files that are loaded, edited in dialogs and saved, loads the\n"
  "output converters, tracks the gas reading and prints the list of channel\n"
  "names. It runs in a terminal or in a window of its own, on a simulated\n"
  "acquisition board or the real one.\n"
  "\n"
  "A desktop entry starts it in a window on a copy of the sample rig. The batch\n"
  "tool is in veltrane-data; the sample rig and the manual are in\n"
  "veltrane-common.")
set(CPACK_DEBIAN_VELTRANE_PACKAGE_DEPENDS "${common_dependency}")
set(CPACK_DEBIAN_VELTRANE_PACKAGE_RECOMMENDS "cups-client")
set(CPACK_DEBIAN_VELTRANE_PACKAGE_SUGGESTS "bash-completion, veltrane-data")

set(CPACK_DEBIAN_VELTRANE-DATA_PACKAGE_NAME veltrane-data)
string(CONCAT CPACK_DEBIAN_VELTRANE-DATA_DESCRIPTION
  "batch companion of veltrane for constants files and data files\n"
  "veltrane-data works on the files of the Veltrane calorimeter rig's test\n"
  "program without the program: it converts constants files to and from CSV,\n"
  "writes data files as CSV or HDF5, replays them at full speed with the\n"
  "program's own computations, draws whole runs as SVG, PNG or PDF, and makes\n"
  "data with the rig model.\n"
  "\n"
  "It needs no desktop: no SDL, X11, sound or printing library.")
set(CPACK_DEBIAN_VELTRANE-DATA_PACKAGE_DEPENDS "${common_dependency}")
set(CPACK_DEBIAN_VELTRANE-DATA_PACKAGE_SUGGESTS "bash-completion")
set(CPACK_DEBIAN_VELTRANE-DATA_PACKAGE_BREAKS "${taken_from_veltrane}")
set(CPACK_DEBIAN_VELTRANE-DATA_PACKAGE_REPLACES "${taken_from_veltrane}")
# cairo and pixman are linked into the batch tool statically (plot/): Debian asks such a package
# to name their sources' versions in Built-Using, taken from the packages that own the archives.
function(veltrane_built_using variable)
  set(sources "")
  foreach(archive IN LISTS ARGN)
    execute_process(COMMAND dpkg-query --search "${archive}" OUTPUT_VARIABLE owner
      RESULT_VARIABLE failed ERROR_QUIET)
    string(REGEX REPLACE ":.*" "" owner "${owner}")
    if(NOT failed)
      execute_process(COMMAND dpkg-query --show
        "--showformat=\${source:Package} (= \${source:Version})" "${owner}"
        OUTPUT_VARIABLE source RESULT_VARIABLE failed ERROR_QUIET)
    endif()
    if(failed)
      message(WARNING "${archive} is in no Debian package: veltrane-data's has no Built-Using")
      set(${variable} "" PARENT_SCOPE)
      return()
    endif()
    list(APPEND sources "${source}")
  endforeach()
  list(JOIN sources ", " sources)
  set(${variable} "${sources}" PARENT_SCOPE)
endfunction()
veltrane_built_using(built_using "${VELTRANE_CAIRO_ARCHIVE}" "${VELTRANE_PIXMAN_ARCHIVE}")
# CPack writes no Built-Using field: it follows the Source field, on a line of its own.
set(CPACK_DEBIAN_VELTRANE-DATA_PACKAGE_SOURCE veltrane)
if(built_using)
  string(APPEND CPACK_DEBIAN_VELTRANE-DATA_PACKAGE_SOURCE "\nBuilt-Using: ${built_using}")
endif()

set(CPACK_DEBIAN_VELTRANE-COMMON_PACKAGE_NAME veltrane-common)
set(CPACK_DEBIAN_VELTRANE-COMMON_PACKAGE_ARCHITECTURE all)
set(CPACK_DEBIAN_VELTRANE-COMMON_PACKAGE_SOURCE veltrane)
set(CPACK_DEBIAN_VELTRANE-COMMON_PACKAGE_BREAKS "${taken_from_veltrane}")
set(CPACK_DEBIAN_VELTRANE-COMMON_PACKAGE_REPLACES "${taken_from_veltrane}")
string(CONCAT CPACK_DEBIAN_VELTRANE-COMMON_DESCRIPTION
  "sample rig, fonts and manual of veltrane and veltrane-data\n"
  "The sample rig of the Veltrane calorimeter rig's test program (a constants\n"
  "file with its limits, and a day of recorded data), the PC console fonts its\n"
  "pictures and window are drawn in, and the manual of veltrane and\n"
  "veltrane-data with its pictures and Prometheus samples.")

# Stripped as Debian strips, the debug information kept beside the package. (CPack's own -dbgsym
# package lists its files by their build paths in md5sums, which dpkg refuses.)
set(CPACK_PRE_BUILD_SCRIPTS "${PROJECT_SOURCE_DIR}/cmake/PackageStrip.cmake")
# Every time stamp in the package is the release's.
configure_file("${PROJECT_SOURCE_DIR}/cmake/PackageOptions.cmake.in"
  "${PROJECT_BINARY_DIR}/PackageOptions.cmake" @ONLY)
set(CPACK_PROJECT_CONFIG_FILE "${PROJECT_BINARY_DIR}/PackageOptions.cmake")
include(CPack)
