// SPDX-License-Identifier: MIT
// Named temporary files that a signal must not leave behind: while one is registered, a signal
// that would end the process removes it first, then takes its course (the handler that was there
// before runs, or the default action).
#pragma once

#include <filesystem>

namespace veltrane::files {

class RemovedOnSignal {
 public:
  // Registers `path` until destruction. The handlers go in front of those in place at each
  // registration; a signal the process ignores stays ignored.
  explicit RemovedOnSignal(const std::filesystem::path& path);
  ~RemovedOnSignal();
  RemovedOnSignal(const RemovedOnSignal&) = delete;
  RemovedOnSignal& operator=(const RemovedOnSignal&) = delete;

 private:
  int slot_;  // -1 when every slot was taken: the file is then only removed on the normal paths
};

}  // namespace veltrane::files
