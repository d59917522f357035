// SPDX-License-Identifier: MIT
// A file a recording appends to (the data file, the run log beside it): made when it is not there,
// its directory entry synced then; refused as it is to a user when nobody may write it, root
// included; locked against every other recording into it until it is closed; synced should a
// signal end the program.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/files/signal_cleanup.h"

namespace veltrane::recording {

class RecordedFile {
 public:
  // Opens `host_path` with `access` (O_WRONLY or O_RDWR). Raises RuntimeError carrying
  // `dos_name`: the host's errors, Refused for what is not an ordinary file and for a file another
  // recording holds ("another program is recording into it").
  RecordedFile(const std::filesystem::path& host_path, const std::string& dos_name, int access);
  ~RecordedFile();
  RecordedFile(const RecordedFile&) = delete;
  RecordedFile& operator=(const RecordedFile&) = delete;

  int Fd() const { return fd_; }
  // Writes `bytes` whole at `offset`, the file's end. A write that fails, or takes nothing (a full
  // disk), first takes back the part it wrote, so that the file ends where it did, then raises the
  // host's error carrying `dos_name`.
  void WriteWholeAt(std::int64_t offset, std::string_view bytes, std::string_view dos_name);
  // The row a signal that ends the program writes at `offset` before it syncs the file (see
  // files::SyncedOnSignal::SetClosingRow).
  void SetClosingRow(std::string_view head, std::int64_t offset) {
    synced_on_signal_.SetClosingRow(head, offset);
  }

 private:
  int fd_;
  files::SyncedOnSignal synced_on_signal_;
};

}  // namespace veltrane::recording
