#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Debian packages: a release build installed under /usr, compiled with Debian's
# hardening flags and packed by CPack into veltrane (the program), veltrane-data (the batch tool)
# and veltrane-common (what both use, and the manual). Prints the paths of the .debs it made.
#   build-package.sh [BUILD_DIR]     (build/package by default)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(realpath -m "${1:-$root/build/package}")"
"$root/scripts/install-deps.sh" --package
# The flags dpkg-buildpackage would give: fortified, stack-protected, relocations read-only and
# bound at start; the source and build paths left out of the binaries, so that a build elsewhere
# makes the same bytes.
flags() { (cd "$root" && DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get "$1"); }
cxxflags="$(flags CPPFLAGS) $(flags CXXFLAGS) -ffile-prefix-map=$build=."
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$(flags LDFLAGS)" \
  -DVELTRANE_BUILD_TREE_RIG=OFF -DVELTRANE_TESTS=OFF -DVELTRANE_BENCH=OFF >/dev/null
cmake --build "$build" -j "${VELTRANE_JOBS:-$(nproc)}" >/dev/null
rm -rf "$build"/veltrane*.deb "$build"/debug
# CPack gives the members of the .deb's ar archive the modes its files got from the umask.
umask 0022
(cd "$build" && cpack -G DEB >/dev/null 2>&1) || (cd "$build" && cpack -G DEB)
ls "$build"/veltrane_*.deb "$build"/veltrane-data_*.deb "$build"/veltrane-common_*.deb
