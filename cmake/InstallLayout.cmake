# SPDX-License-Identifier: MIT
# Where installed files go: the GNU layout under the prefix. The paths the install rules and the
# program itself share are named here once.
include(GNUInstallDirs)
set(VELTRANE_EXAMPLES_DESTINATION "${CMAKE_INSTALL_DATADIR}/veltrane/examples")
