// SPDX-License-Identifier: MIT
// The recording of a run: whether the rig is live, the data file the scans are appended to while
// one is open, and when it was last synced. The file is synced at least every sync period, so a
// power cut loses no more than that; closing syncs it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>

#include "recording/record_appender.h"

namespace veltrane::recording {

class RunRecording {
 public:
  // The rig is live (veltrane --record): the data file a run opens is the run being recorded.
  void Enable() { enabled_ = true; }
  bool Enabled() const { return enabled_; }

  bool IsOpen() const { return file_ != nullptr; }
  // Opens the data file for appending at clock time `now` (raises what RecordAppender raises).
  void Open(const std::filesystem::path& host_path, const std::string& dos_name,
            std::size_t record_length, double now);
  // Appends one record at clock time `now` and returns its number; syncs when `sync_seconds` have
  // passed since the last sync (every record for a period of 0 or less). A failed write or sync
  // closes the file, keeping every record written before, and raises the error, its message
  // saying that the recording stopped.
  std::int64_t Append(std::span<const std::uint8_t> record, double now, int sync_seconds);
  // A failure of what the records come from (a board that stopped answering): syncs and closes
  // the file, keeping every record written, and raises `failure` (a runtime::RuntimeError), its
  // message saying that the recording stopped. A later Open goes on after the last record.
  [[noreturn]] void StopFor(const std::exception_ptr& failure);
  // Syncs and closes; nothing when no file is open. A failing sync is raised after the close.
  void Close();

  // Records in the open file, and how many of them are synced (0 when none is open).
  std::int64_t Written() const { return file_ ? file_->Records() : 0; }
  std::int64_t Synced() const { return file_ ? file_->SyncedRecords() : 0; }

 private:
  [[noreturn]] void Stop(const std::exception_ptr& failure);

  bool enabled_ = false;
  std::unique_ptr<RecordAppender> file_;
  double last_sync_ = 0.0;
};

}  // namespace veltrane::recording
