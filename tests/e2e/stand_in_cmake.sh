#!/bin/sh
# SPDX-License-Identifier: MIT
# A stand-in for cmake in the tests of ./run: configures silently; builds with make's progress
# lines, or only "Built target" when the program is there already; fails when the tree holds
# BROKEN. The program it "builds" tells where it runs and saves a file there.
build=""
while [ $# -gt 0 ]; do
  [ "$1" = "--build" ] && build="$2"
  shift
done
[ -z "$build" ] && exit 0
root="$(dirname "$(dirname "$build")")"
if [ -e "$root/BROKEN" ]; then
  echo "main.cpp:1: error: broken"
  exit 2
fi
if [ -x "$build/app/veltrane" ]; then
  echo "[100%] Built target veltrane"
  exit 0
fi
echo "[ 40%] Building CXX object core/main_loop.cpp.o"
echo "[100%] Linking CXX executable veltrane"
mkdir -p "$build/app"
printf '#!/bin/sh\necho "ran in $(pwd) with $*"\necho saved > SAVED.CON\n' >"$build/app/veltrane"
chmod +x "$build/app/veltrane"
