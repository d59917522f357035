// SPDX-License-Identifier: MIT
// DOS-style file names on a Linux host: drive letters mapped to host directories, "\" as a path
// separator, existing files found whatever the letter case of their names.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace veltrane::files {

class DriveMap {
 public:
  // Every letter maps to the current directory until Map() says otherwise.
  DriveMap() = default;

  // Maps a drive letter (either case) to a host directory. The directory need not exist yet; using
  // a name on a drive whose directory is missing raises "Disk not ready".
  void Map(char letter, std::filesystem::path directory);
  // Parses "A=DIR" as given to --drive; throws std::invalid_argument with a clear message.
  void MapFromOption(std::string_view option);

  // The host directory of a drive ("" or no letter: the current directory).
  std::filesystem::path DriveDirectory(char letter) const;

  // Resolves a DOS-style name to a host path. Every directory component and the file name are
  // looked up without regard to letter case; a missing file keeps the name as given (so it is
  // created with that name). Raises RuntimeError: "Bad file name" (empty, a wildcard, a control
  // character or one of < > | "), "Disk not ready" (the drive's directory is missing), "Path not
  // found" (a directory component is missing or not a directory). `dos_name` is carried in every
  // error.
  std::filesystem::path Resolve(std::string_view dos_name) const;

  // As Resolve, but the file must exist as an ordinary file: otherwise "File not found".
  std::filesystem::path ResolveExisting(std::string_view dos_name) const;

  // The host directory that holds the last component of a name or pattern ("B:*.DAT" gives drive
  // B's directory, "DATA\*.*" the DATA directory of the current one, "VTCONS.CON" the current
  // directory). The last component is only checked for characters no name may hold, so it may
  // hold wildcards. Raises as Resolve.
  std::filesystem::path ResolveDirectory(std::string_view dos_name) const;

 private:
  std::map<char, std::filesystem::path> drives_;
};

}  // namespace veltrane::files
