// SPDX-License-Identifier: MIT
// The recording of a run: whether the rig is live, the data file the scans are appended to while
// one is open with its run log, and when they were last synced. The file is synced at least every
// sync period, so a power cut loses no more than that; closing syncs it. An event logged is
// synced before the next record is written, so the log never lags the records. Each opening is a
// session of the log, from its session-start to its session-end; a signal that ends the program
// ends it too ("how=signal;records=57;signal=SIGTERM", at the time of the last record or event).
#pragma once

#include <cstdint>
#include <exception>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "recording/record_appender.h"
#include "recording/run_log.h"

namespace veltrane::recording {

class RunRecording {
 public:
  // The rig is live (veltrane --record): the data file a run opens is the run being recorded.
  void Enable() { enabled_ = true; }
  bool Enabled() const { return enabled_; }

  bool IsOpen() const { return file_ != nullptr; }
  // Opens the data file for appending at clock time `now`, and its run log at `log_host_path`,
  // and logs session-start with `session` and the first record it will write (raises what
  // RecordAppender and RunLogFile raise; neither stays open then).
  void Open(const std::filesystem::path& host_path, const std::string& dos_name,
            std::size_t record_length, double now, const std::filesystem::path& log_host_path,
            const EventTime& when, Detail session);
  // Writes an event to the run log, before the next record; nothing when no file is open. It
  // raises nothing: a failed write is raised by the next Append or Close, as their own failures.
  void Log(const EventTime& when, std::string_view event, Detail detail);
  // Appends one record at clock time `now` and returns its number; syncs when `sync_seconds` have
  // passed since the last sync (every record for a period of 0 or less). A failed write or sync
  // (of the record or of the log) closes the file, keeping every record written before, and
  // raises the error, its message saying that the recording stopped; the log ends the session
  // with disk-full or a failed session-end, as far as it still can.
  std::int64_t Append(std::span<const std::uint8_t> record, double now, int sync_seconds,
                      const EventTime& when);
  // A failure of what the records come from (a board that stopped answering): syncs and closes
  // the file, keeping every record written, ends the log's session as failed, and raises
  // `failure` (a runtime::RuntimeError), its message saying that the recording stopped. A later
  // Open goes on after the last record.
  [[noreturn]] void StopFor(const std::exception_ptr& failure, const EventTime& when);
  // Logs session-end saying `how`, syncs the log and the data file and closes both; nothing when
  // no file is open. A failure is raised after the close.
  void Close(const EventTime& when, std::string_view how);

  // Records in the open file, and how many of them are synced (0 when none is open).
  std::int64_t Written() const { return file_ ? file_->Records() : 0; }
  std::int64_t Synced() const { return file_ ? file_->SyncedRecords() : 0; }

 private:
  [[noreturn]] void Stop(const std::exception_ptr& failure, const EventTime& when);
  // Raises a failed log write kept by Log, and otherwise syncs the rows it wrote.
  void SyncLog();
  // The session-end a signal that ends the program writes: at the moment of the last record or
  // event, which is as near as a signal handler can tell.
  void SetSignalEnding(const EventTime& when);

  bool enabled_ = false;
  std::unique_ptr<RecordAppender> file_;
  std::unique_ptr<RunLogFile> log_;
  bool log_unsynced_ = false;
  std::exception_ptr log_failure_;
  double last_sync_ = 0.0;
};

}  // namespace veltrane::recording
