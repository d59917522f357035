#!/usr/bin/env bash
# Builds the Debian package: a release build installed under /usr, packed by CPack. Prints the
# path of the .deb it made.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build/package"
"$root/scripts/install-deps.sh" --run
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DVELTRANE_TESTS=OFF -DVELTRANE_BENCH=OFF >/dev/null
cmake --build "$build" -j "${VELTRANE_JOBS:-$(nproc)}" >/dev/null
rm -f "$build"/veltrane_*.deb
(cd "$build" && cpack -G DEB >/dev/null 2>&1) || (cd "$build" && cpack -G DEB)
ls "$build"/veltrane_*.deb
