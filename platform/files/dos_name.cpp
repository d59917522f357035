// SPDX-License-Identifier: MIT
// Splitting and checking DOS-style names.
#include "platform/files/dos_name.h"

#include <algorithm>

#include "platform/runtime/runtime_error.h"

namespace veltrane::files {

using runtime::ErrorCode;
using runtime::RuntimeError;

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }
bool IsWildcard(char c) { return c == '*' || c == '?'; }
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool IsForbidden(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte < 0x20 || byte == 0x7F || c == '<' || c == '>' || c == '|' || c == '"' || c == ':';
}

bool ComponentIsValid(std::string_view component, bool wildcards_allowed) {
  return std::none_of(component.begin(), component.end(), [&](char c) {
    return IsForbidden(c) || (!wildcards_allowed && IsWildcard(c));
  });
}

// A DOS directory entry pads its name with blanks, so blanks at either end of a typed component
// were never part of a name.
std::string_view TrimBlanks(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::vector<std::string_view> SplitAtSeparators(std::string_view path) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  for (std::size_t at = 0; at <= path.size(); ++at) {
    if (at == path.size() || IsSeparator(path[at])) {
      parts.push_back(TrimBlanks(path.substr(start, at - start)));
      start = at + 1;
    }
  }
  return parts;
}

// "." stays where it is; ".." goes up one level but, as at the root of a DOS drive, nowhere from
// the top, so no name leaves its drive's directory.
void EnterDirectory(std::vector<std::string>& directories, std::string_view component) {
  if (component == ".") return;
  if (component != "..") {
    directories.emplace_back(component);
  } else if (!directories.empty()) {
    directories.pop_back();
  }
}

}  // namespace

DosName ParseDosName(std::string_view dos_name, bool wildcards_in_leaf) {
  const auto bad = [&] { return RuntimeError(ErrorCode::BadFileName, std::string(dos_name)); };
  if (dos_name.empty()) throw bad();
  DosName parsed;
  std::string_view path = TrimBlanks(dos_name);
  if (path.size() >= 2 && path[1] == ':' && IsLetter(path[0])) {
    parsed.drive = FoldCase(path[0]);
    path.remove_prefix(2);
  }
  if (!path.empty() && IsSeparator(path.front())) path.remove_prefix(1);
  const std::vector<std::string_view> parts = SplitAtSeparators(path);
  for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
    if (parts[i].empty() || !ComponentIsValid(parts[i], false)) throw bad();
    EnterDirectory(parsed.directories, parts[i]);
  }
  if (!ComponentIsValid(parts.back(), wildcards_in_leaf)) throw bad();
  // A leaf of "." or ".." names a directory, never a file: the leaf stays empty.
  if (parts.back() == "." || parts.back() == "..") {
    EnterDirectory(parsed.directories, parts.back());
  } else {
    parsed.leaf = parts.back();
  }
  return parsed;
}

char FoldCase(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return FoldCase(x) == FoldCase(y);
         });
}

}  // namespace veltrane::files
