// SPDX-License-Identifier: MIT
// Drive letters mapped to host directories, and DOS-style names resolved to host paths.
#include "platform/files/drive_map.h"

#include <sys/stat.h>

#include <cerrno>
#include <optional>
#include <stdexcept>

#include "platform/files/dos_name.h"
#include "platform/files/host_io.h"
#include "platform/runtime/runtime_error.h"

namespace veltrane::files {

using runtime::ErrorCode;
using runtime::RuntimeError;
namespace fs = std::filesystem;

namespace {

enum class Kind { Directory, File };

// Follows symbolic links, and a path that cannot be examined has neither kind. File means anything
// but a directory, so a device passes here; ResolveExisting applies the stricter test.
bool HasKind(const fs::path& path, Kind kind) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) return false;
  return S_ISDIR(status.st_mode) == (kind == Kind::Directory);
}

// The entry of `directory` that `name` means: its exact spelling when that exists, otherwise the
// first (in byte order, so the choice is stable) of the names that differ from it only in case.
std::optional<std::string> FindEntry(const fs::path& directory, const std::string& name, Kind kind,
                                     std::string_view dos_name) {
  // The exact spelling wins without reading the directory, so "RUN.DAT" and "run.dat" both stay
  // reachable when both exist.
  if (HasKind(directory / name, kind)) return name;
  std::optional<std::string> found;
  for (const std::string& entry : DirectoryEntries(directory, dos_name)) {
    // For "run.dat", "RUN.DAT" beats "Run.dat" whichever is listed first, because 'U' sorts before
    // 'u'. The kind check comes last, so only a better candidate costs a stat.
    if (EqualsIgnoringCase(entry, name) && (!found || entry < *found) &&
        HasKind(directory / entry, kind)) {
      found = entry;
    }
  }
  return found;
}

void RequireDriveDirectory(const fs::path& directory, std::string_view dos_name) {
  struct stat status {};
  if (::stat(directory.c_str(), &status) == 0 && S_ISDIR(status.st_mode)) return;
  const int error_number = errno;
  if (error_number == EACCES || error_number == EIO)
    throw HostError(error_number, directory, dos_name);
  throw RuntimeError(ErrorCode::DiskNotReady, std::string(dos_name));
}

}  // namespace

void DriveMap::Map(char letter, fs::path directory) {
  const char drive = FoldCase(letter);
  if (drive < 'A' || drive > 'Z')
    throw std::invalid_argument(std::string("not a drive letter: ") + letter);
  // stat fails on an empty path, so RequireDriveDirectory would reject it; it is stored as the
  // current directory instead. Mapping a letter again replaces its earlier directory.
  drives_[drive] = directory.empty() ? fs::path(".") : std::move(directory);
}

void DriveMap::MapFromOption(std::string_view option) {
  const char drive = option.empty() ? '\0' : FoldCase(option[0]);
  if (option.size() < 3 || drive < 'A' || drive > 'Z' || option[1] != '=') {
    throw std::invalid_argument(
        "--drive expects LETTER=DIRECTORY (for example A=/media/floppy), not \"" +
        std::string(option) + "\"");
  }
  Map(drive, fs::path(option.substr(2)));
}

fs::path DriveMap::DriveDirectory(char letter) const {
  // A name without a letter arrives as '\0', which Map never stores, so it falls back to the
  // current directory just as an unmapped letter does.
  const auto mapped = drives_.find(FoldCase(letter));
  return mapped == drives_.end() ? fs::path(".") : mapped->second;
}

fs::path DriveMap::ResolveDirectory(std::string_view dos_name) const {
  const DosName parsed = ParseDosName(dos_name, true);
  fs::path here = DriveDirectory(parsed.drive);
  // Checked before any component is looked up, so a missing drive directory is reported as the
  // disk and not as a missing path.
  RequireDriveDirectory(here, dos_name);
  for (const std::string& component : parsed.directories) {
    const std::optional<std::string> entry = FindEntry(here, component, Kind::Directory, dos_name);
    if (!entry) throw RuntimeError(ErrorCode::PathNotFound, std::string(dos_name));
    here /= *entry;
  }
  return here;
}

fs::path DriveMap::Resolve(std::string_view dos_name) const {
  // This stricter parse has to come first: ResolveDirectory allows wildcards in the leaf and would
  // let a pattern through.
  const DosName parsed = ParseDosName(dos_name, false);
  if (parsed.leaf.empty()) throw RuntimeError(ErrorCode::BadFileName, std::string(dos_name));
  const fs::path directory = ResolveDirectory(dos_name);
  // A name that is not there stays as the program spelled it, so a new file gets that name.
  return directory / FindEntry(directory, parsed.leaf, Kind::File, dos_name).value_or(parsed.leaf);
}

fs::path DriveMap::ResolveExisting(std::string_view dos_name) const {
  fs::path path = Resolve(dos_name);
  struct stat status {};
  // Resolve also returns a path for a file that is missing, or for a device; both end here as
  // "File not found".
  if (::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) {
    throw RuntimeError(ErrorCode::FileNotFound, std::string(dos_name));
  }
  return path;
}

}  // namespace veltrane::files
