#include "platform/files/file_replacement.h"

#include <sys/stat.h>

#include <string>

namespace veltrane::files {

namespace fs = std::filesystem;

fs::path FollowLink(const fs::path& host_path) {
  std::error_code failed;
  if (!fs::is_symlink(host_path, failed)) return host_path;
  fs::path real = fs::canonical(host_path, failed);
  return failed ? host_path : real;
}

mode_t ModeForReplacement(const fs::path& target) {
  struct stat status {};
  if (::stat(target.c_str(), &status) == 0) return status.st_mode & 07777;
  return NewFileMode();
}

mode_t NewFileMode() {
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

}  // namespace veltrane::files
