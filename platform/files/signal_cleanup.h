// SPDX-License-Identifier: MIT
// What a signal that ends the process must see to first, then let it take its course (the handler
// that was there before runs, or the default action): named temporary files it must not leave
// behind, and files being recorded into, whose last writes it must not leave in the host's memory.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>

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

// The most a closing row may hold.
inline constexpr std::size_t kClosingRowBytes = 480;

class SyncedOnSignal {
 public:
  // Registers `fd` until destruction, to be synced (fdatasync) before the process ends on a
  // signal. The handlers go in as for RemovedOnSignal.
  explicit SyncedOnSignal(int fd);
  ~SyncedOnSignal();
  SyncedOnSignal(const SyncedOnSignal&) = delete;
  SyncedOnSignal& operator=(const SyncedOnSignal&) = delete;

  // A row for the signal to write at `offset` of the file before it syncs it (a run log's
  // session-end): `head`, the signal's name ("SIGTERM"), CR LF. Replaces the row set before; a
  // head longer than kClosingRowBytes less room for the name sets none.
  void SetClosingRow(std::string_view head, std::int64_t offset);

 private:
  int slot_;  // -1 when every slot was taken: the file is then only synced on the normal paths
};

}  // namespace veltrane::files
