// SPDX-License-Identifier: MIT
// The sample rig found from the running program's own path.
#include "app/veltrane/sample_rig.h"

#include <algorithm>
#include <string_view>
#include <system_error>

namespace veltrane::app {

namespace {

bool HoldsRig(const std::filesystem::path& directory) {
  std::error_code error;
  return std::filesystem::is_regular_file(directory / "VTCONS.CON", error);
}

// Whether `path` lies inside `directory` (both absolute and without symbolic links).
bool Inside(const std::filesystem::path& path, const std::filesystem::path& directory) {
  const auto [end, unused] =
      std::mismatch(directory.begin(), directory.end(), path.begin(), path.end());
  return end == directory.end();
}

}  // namespace

std::optional<std::filesystem::path> SampleRigDirectory() {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::canonical("/proc/self/exe", error);
  if (error) return std::nullopt;
  constexpr std::string_view kBuildTree = VELTRANE_BUILD_TREE;  // empty in a package's build
  const std::filesystem::path build_tree = std::filesystem::weakly_canonical(kBuildTree, error);
  const std::filesystem::path rig =
      !kBuildTree.empty() && !error && Inside(program, build_tree)
          ? std::filesystem::path(VELTRANE_SOURCE_EXAMPLES)
          : (program.parent_path() / VELTRANE_EXAMPLES_FROM_BINDIR).lexically_normal();
  if (!HoldsRig(rig)) return std::nullopt;
  return rig;
}

}  // namespace veltrane::app
