#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Checks that every source file of the tree names its licence in an SPDX line: the first line, or
# the second after a "#!" line, an editor's -*- mode -*- line, an XML declaration, a DOCTYPE or a
# man page's title line.
#   check-spdx.sh [ROOT]     (the tree this script is in by default)
# Every file git knows of (or would add) is a source file, except these, which have no comment
# form or are no source:
#   the sample rig and the fuzz seeds (examples/, tests/fuzz/seeds/): data in the rig's own
#     formats; PNG, PSF, CSV and JSON files: pictures, fonts and data;
#   LICENSE and the Markdown documents: the licence itself and its readers' text;
#   packaging/changelog.Debian.in and the pieces of the copyright files in packaging/copyright/:
#     Debian's formats, without comments (the copyright file states the licence).
set -uo pipefail
root="$(cd "${1:-$(dirname "$0")/..}" && pwd)"
cd "$root" || exit 1

exempt='^(examples/|tests/fuzz/seeds/)|\.(png|psf|csv|json|md)$|^LICENSE$|^packaging/(changelog\.Debian\.in$|copyright/)'
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  files=$(git ls-files --cached --others --exclude-standard)
else
  files=$(find . -path ./build -prune -o -type f -print | sed 's|^\./||')
fi

spdx='^(//|#|;|<!--) SPDX-License-Identifier: MIT( -->)?$'
missing=()
while IFS= read -r file; do
  [ -f "$file" ] || continue  # deleted but not yet committed
  [[ $file =~ $exempt ]] && continue
  first=$(head -n 1 "$file")
  line=$first
  if [[ $first == '#!'* || $first == *'-*-'* || $first == '<?xml'* || $first == '<!DOCTYPE'* ||
    $file == *.scd ]]; then
    line=$(sed -n 2p "$file")
  fi
  [[ $line =~ $spdx ]] || missing+=("$file")
done <<<"$files"

if [ ${#missing[@]} -gt 0 ]; then
  echo "These files do not start with the licence line (// SPDX-License-Identifier: MIT, or the"
  echo "comment form of their kind: # ; <!-- -->):"
  printf '  %s\n' "${missing[@]}"
  exit 1
fi
