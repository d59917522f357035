// SPDX-License-Identifier: MIT
// The runtime's directory search: ordinary files matching a DOS wildcard pattern.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/files/drive_map.h"

namespace veltrane::files {

// Names (file name and extension, as the directory holds them) of the ordinary files — not
// directories, not hidden (a leading "."), not special files — in the directory named by the
// pattern ("*.CON", "B:*.DAT", "DATA\*.*") that match its wildcards without regard to letter
// case, in the order the directory gives them. "*" matches any run of characters, "?" one;
// "*.*" matches every name. Raises RuntimeError for a missing drive or directory.
std::vector<std::string> FindFiles(const DriveMap& drives, std::string_view pattern);

// Whether a name matches a DOS wildcard pattern (no directory part), without regard to case.
bool MatchesWildcard(std::string_view name, std::string_view pattern);

}  // namespace veltrane::files
