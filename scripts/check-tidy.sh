#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Fails with the list of clang-tidy findings (the committed .clang-tidy) in the project's C++ code:
# every translation unit of the programs, libraries, tests, benchmarks and fuzz targets, and each
# header through the units that include it. The compile commands come from a clang build directory
# that is only configured (build/tidy), so clang-tidy sees clang's flags, not g++'s.
#   VELTRANE_JOBS  how many clang-tidy processes run at once (default: every core)
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
build=build/tidy
jobs=${VELTRANE_JOBS:-$(nproc)}

# A header in a folder the filter leaves out would never be checked.
filter=$(sed -n "s/^HeaderFilterRegex: *'\(.*\)'$/\1/p" .clang-tidy)
headers=$(if git rev-parse --git-dir >/dev/null 2>&1; then git ls-files '*.h'
          else find . -path ./build -prune -o -name '*.h' -print | sed 's|^\./||'; fi)
unfiltered=$(printf '%s\n' "$headers" | sed "s|^|$root/|" | grep -Ev "$filter" || true)
if [ -n "$unfiltered" ]; then
  echo "The HeaderFilterRegex of .clang-tidy leaves out these headers (add their folders):" >&2
  printf '%s\n' "$unfiltered" | sed "s|^$root/|  |" >&2
  exit 1
fi

# Debug: without NDEBUG, so that what the asserts hold is checked too.
CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Debug -DVELTRANE_FUZZ=ON >/dev/null

# The project's own sources: not what the build directories generate. The heaviest units (the
# whole program under test, then the other tests) start first, so that none of them is left to
# run alone at the end.
heaviest_first() {
  awk -v tests="$root/tests/" '{
    rank = index($0, tests "e2e/") == 1 ? 0 : index($0, tests) == 1 ? 1 : 2
    print rank "\t" $0
  }' | sort -s -k1,1n | cut -f2-
}
units=$(sed -n 's/^ *"file": "\(.*\)",\{0,1\}$/\1/p' "$build/compile_commands.json" |
        grep "^$root/" | grep -v "^$root/build/" | sort -u | heaviest_first)
output=$(mktemp -t veltrane-tidy.XXXXXX)
errors=$(mktemp -t veltrane-tidy.XXXXXX)
trap 'rm -f "$output" "$errors"' EXIT
status=0
printf '%s\n' "$units" |
  xargs -P "$jobs" -n 1 clang-tidy -p "$build" --quiet >"$output" 2>"$errors" || status=$?

# A header's finding shows once for every unit that includes it: each is listed once.
findings=$(grep -E '^/.*:[0-9]+:[0-9]+: (warning|error): ' "$output" | sed "s|^$root/||" | sort -u ||
           true)
if [ -n "$findings" ]; then
  echo "clang-tidy finds these (fix them, or justify one with // NOLINT(check): why;" >&2
  echo "clang-tidy -p $build FILE shows each in its context):" >&2
  printf '%s\n' "$findings" | sed 's/^/  /' >&2
  exit 1
fi
if [ "$status" -ne 0 ]; then
  cat "$output" >&2
  grep -v ' generated\.$' "$errors" >&2 || true
  echo "clang-tidy failed (exit status $status)" >&2
  exit 1
fi
