// SPDX-License-Identifier: MIT
// The directory search: ordinary files of one directory matching a DOS wildcard pattern.
#include "platform/files/directory_search.h"

#include <sys/stat.h>

#include "platform/files/dos_name.h"
#include "platform/files/host_io.h"

namespace veltrane::files {

namespace {

bool IsOrdinaryFile(const std::filesystem::path& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

// "*" and "?" with backtracking to the last "*": linear in practice for names of a few characters.
bool MatchesGlob(std::string_view name, std::string_view pattern) {
  std::size_t n = 0;
  std::size_t p = 0;
  std::size_t star = std::string_view::npos;
  std::size_t star_n = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || FoldCase(pattern[p]) == FoldCase(name[n]))) {
      ++n;
      ++p;
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      star_n = n;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      n = ++star_n;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

}  // namespace

bool MatchesWildcard(std::string_view name, std::string_view pattern) {
  if (MatchesGlob(name, pattern)) return true;
  // As in DOS, a ".*" at the end also takes a name with no extension, so "*.*" takes every name.
  const bool any_extension = pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*";
  return any_extension && name.find('.') == std::string_view::npos &&
         MatchesGlob(name, pattern.substr(0, pattern.size() - 2));
}

std::vector<std::string> FindFiles(const DriveMap& drives, std::string_view pattern) {
  const std::filesystem::path directory = drives.ResolveDirectory(pattern);
  const std::string wildcard = ParseDosName(pattern, true).leaf;
  std::vector<std::string> names;
  for (std::string& entry : DirectoryEntries(directory, pattern)) {
    if (entry.front() != '.' && MatchesWildcard(entry, wildcard) &&
        IsOrdinaryFile(directory / entry)) {
      names.push_back(std::move(entry));
    }
  }
  return names;
}

}  // namespace veltrane::files
