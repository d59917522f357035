// SPDX-License-Identifier: MIT
#include "platform/files/file_replacement.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/files/host_io.h"

namespace veltrane::files {

namespace fs = std::filesystem;

// A path that is not a link comes back untouched. canonical() fails for a link that loops or whose
// target is missing, and then the path also comes back as given.
fs::path FollowLink(const fs::path& host_path) {
  std::error_code failed;
  if (!fs::is_symlink(host_path, failed)) return host_path;
  fs::path real = fs::canonical(host_path, failed);
  return failed ? host_path : real;
}

mode_t ModeForReplacement(const fs::path& target) {
  struct stat status {};
  // The mask drops the file type and keeps the set-id and sticky bits: 0100644 gives 0644.
  if (::stat(target.c_str(), &status) == 0) return status.st_mode & 07777;
  return NewFileMode();
}

mode_t NewFileMode() {
  // umask() can be read only by setting it, so the old mask goes back at once. A mask of 022 gives
  // 0644.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

fs::path DirectoryOf(const fs::path& target) {
  return target.has_parent_path() ? target.parent_path() : fs::path(".");
}

fs::path HiddenName(const fs::path& target, std::string_view suffix) {
  const std::string leaf = target.filename().string().substr(0, 200);
  return DirectoryOf(target) / ("." + leaf + ".tmp-" + std::string(suffix));
}

bool KeepBackup(const fs::path& target, const fs::path& backup, std::string_view backup_name) {
  std::error_code failed;
  if (!fs::is_regular_file(target, failed)) return false;
  const fs::path placed = FollowLink(backup);
  const fs::path hidden = HiddenName(placed, std::to_string(::getpid()));
  fs::copy_file(target, hidden, fs::copy_options::overwrite_existing, failed);
  // Renaming only after a complete copy leaves the older backup whole until then. Both names share
  // a directory because a rename cannot cross file systems.
  if (!failed) fs::rename(hidden, placed, failed);
  if (failed) {
    // Taken before remove(), which overwrites `failed`.
    const int error_number = failed.value() != 0 ? failed.value() : EIO;
    fs::remove(hidden, failed);
    throw HostError(error_number, placed, backup_name);
  }
  return true;
}

}  // namespace veltrane::files
