# SPDX-License-Identifier: MIT
# Where installed files go: the GNU layout under the prefix. The paths the install rules and the
# program itself share are named here once.
include(GNUInstallDirs)
set(VELTRANE_EXAMPLES_DESTINATION "${CMAKE_INSTALL_DATADIR}/veltrane/examples")
set(VELTRANE_FONTS_DESTINATION "${CMAKE_INSTALL_DATADIR}/veltrane/fonts")
# Directories the install makes are 0755 whatever the builder's umask, as Debian has them: the
# package is the same bytes under any umask, and dpkg makes no group-writable directory.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
