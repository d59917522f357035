// SPDX-License-Identifier: MIT
#include "platform/files/host_name.h"

#include <algorithm>
#include <cerrno>
#include <system_error>
#include <vector>

#include "platform/files/dos_name.h"
#include "platform/files/host_io.h"
#include "platform/runtime/runtime_error.h"

namespace veltrane::files {

namespace fs = std::filesystem;
using runtime::ErrorCode;
using runtime::RuntimeError;

namespace {

// Through symbolic links: a link to nothing names no file, and reading through it must not create
// its target.
bool Exists(const fs::path& path) {
  // A check that fails, as on a loop of links, counts as not existing.
  std::error_code ignored;
  return fs::exists(path, ignored);
}

fs::path MatchInDirectory(const fs::path& directory, const std::string& component,
                          std::string_view shown_name) {
  // A relative path starts with an empty `directory`. Only the listing uses ".", so the result
  // stays "DATA" and does not become "./DATA".
  const fs::path listed = directory.empty() ? fs::path(".") : directory;
  std::error_code error;
  // Tested first because a component that is an ordinary file would otherwise make
  // DirectoryEntries raise "Path not found".
  if (!fs::is_directory(listed, error))
    throw RuntimeError(ErrorCode::FileNotFound, std::string(shown_name));
  std::vector<std::string> matches;
  for (const std::string& entry : DirectoryEntries(listed, shown_name)) {
    if (EqualsIgnoringCase(entry, component) && Exists(directory / entry)) matches.push_back(entry);
  }
  if (matches.empty()) throw RuntimeError(ErrorCode::FileNotFound, std::string(shown_name));
  // DriveMap picks the first such name in byte order; here the choice is left to the user. Sorting
  // makes the message independent of directory order.
  if (matches.size() > 1) {
    std::sort(matches.begin(), matches.end());
    std::string names;
    for (const std::string& match : matches) names += (names.empty() ? "" : ", ") + match;
    throw RuntimeError(ErrorCode::Refused, std::string(shown_name), 0,
                       "no file has this exact name, and several differ from it only in letter "
                       "case: " +
                           names);
  }
  return directory / matches.front();
}

}  // namespace

// An exact path wins outright. Otherwise each missing component takes the directory's spelling:
// "data/run1.dat" becomes "DATA", then "DATA/RUN1.DAT".
fs::path FindExistingPath(const fs::path& path, std::string_view shown_name) {
  if (Exists(path)) return path;
  // A loop of links names an entry that exists, but no file: say so rather than "File not found".
  std::error_code looping;
  static_cast<void>(fs::status(path, looping));
  if (looping.value() == ELOOP) throw HostError(ELOOP, path, shown_name);
  fs::path found;
  for (const fs::path& component : path) {
    const fs::path next = found / component;
    // These have no other letter case to look for, and DirectoryEntries leaves out "." and "..".
    const bool special = component == "/" || component == "." || component == "..";
    // An exact match at one level is final: if both "data" and "DATA" exist, "data/run1.dat" is
    // looked for only in "data".
    found =
        special || Exists(next) ? next : MatchInDirectory(found, component.string(), shown_name);
  }
  return found;
}

}  // namespace veltrane::files
