#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Fails with the list of C++ files that differ from the committed clang-format settings.
set -euo pipefail
cd "$(dirname "$0")/.."
unformatted=()
while IFS= read -r -d '' file; do
  if ! clang-format --dry-run --Werror "$file" >/dev/null 2>&1; then
    unformatted+=("$file")
  fi
done < <(if git rev-parse --git-dir >/dev/null 2>&1; then git ls-files -z '*.cpp' '*.h'
         else find . -path ./build -prune -o \( -name '*.cpp' -o -name '*.h' \) -print0; fi)
if [ ${#unformatted[@]} -ne 0 ]; then
  echo "These files are not formatted (run: clang-format -i FILE):" >&2
  printf '  %s\n' "${unformatted[@]}" >&2
  exit 1
fi
