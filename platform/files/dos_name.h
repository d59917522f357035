// SPDX-License-Identifier: MIT
// The parts of a DOS-style name ("B:\DATA\RUN1.DAT") and the letter-case folding used to compare
// names the way DOS did. Internal to the files library.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace veltrane::files {

struct DosName {
  char drive = '\0';                     // upper case; '\0' when the name has no drive letter
  std::vector<std::string> directories;  // from the drive's directory down
  std::string leaf;                      // the last component; empty for "B:" or "DATA\"
};

// Splits a name at "\" and "/". A leading separator names the root of the drive's directory, which
// is where a name without one starts too. Blanks at either end of a component are dropped; "."
// and ".." are taken here, ".." at the root staying at the root, so `directories` never climbs
// above the drive (a last component of "." or ".." leaves the leaf empty). Raises
// RuntimeError(BadFileName) carrying `dos_name` for a control character, one of < > | ", a ":"
// anywhere but after a drive letter, an empty directory component, or a wildcard outside the leaf
// (or in it, unless `wildcards_in_leaf`).
DosName ParseDosName(std::string_view dos_name, bool wildcards_in_leaf);

// ASCII letters only: names from old floppies are plain ASCII, and other bytes compare exactly.
char FoldCase(char c);
bool EqualsIgnoringCase(std::string_view a, std::string_view b);

}  // namespace veltrane::files
