// SPDX-License-Identifier: MIT
#include "recording/run_recording.h"

#include "platform/runtime/runtime_error.h"

namespace veltrane::recording {

// Ties the data file and its log together: Append syncs the log's rows, writes the record, then
// renews the signal row. Log keeps its failure in log_failure_, where the next Append or Close
// finds it. A failure in Append goes to Stop, which writes the session's end, drops both files and
// raises the error again under the data file's name. Append and StopFor use file_ unchecked, so
// Open must have succeeded before them; Log and Close do nothing without it.
void RunRecording::Open(const std::filesystem::path& host_path, const std::string& dos_name,
                        std::size_t record_length, double now,
                        const std::filesystem::path& log_host_path, const EventTime& when,
                        Detail session) {
  // Held in a local until the log is open too: if that throws, this file closes and file_ is
  // untouched.
  auto file = std::make_unique<RecordAppender>(host_path, dos_name, record_length);
  log_ = std::make_unique<RunLogFile>(log_host_path, RunLogName(dos_name));
  file_ = std::move(file);
  log_unsynced_ = false;
  log_failure_ = nullptr;
  last_sync_ = now;
  Log(when, run_event::kSessionStart, std::move(session.Add("first_record", Written() + 1)));
}

void RunRecording::Log(const EventTime& when, std::string_view event, Detail detail) {
  // The first failure stays the one reported: later events are dropped until Close or the next
  // Open clears it.
  if (!log_ || log_failure_) return;
  try {
    log_->Append({when.timestamp, Written() + 1, when.elapsed_seconds, std::string(event),
                  std::move(detail)});
    log_unsynced_ = true;
    // The row just written moved the log's end; a signal row left at the old offset would land on
    // top of it.
    SetSignalEnding(when);
  } catch (const runtime::RuntimeError&) {
    log_failure_ = std::current_exception();
  }
}

void RunRecording::SetSignalEnding(const EventTime& when) {
  log_->SetSignalRow({when.timestamp, Written() + 1, when.elapsed_seconds,
                      std::string(run_event::kSessionEnd),
                      Detail().Add("how", "signal").Add("records", Written()).Add("signal", "")});
}

void RunRecording::SyncLog() {
  if (log_failure_) std::rethrow_exception(log_failure_);
  if (!log_unsynced_) return;
  log_->Sync();
  log_unsynced_ = false;
}

std::int64_t RunRecording::Append(std::span<const std::uint8_t> record, double now,
                                  int sync_seconds, const EventTime& when) {
  try {
    SyncLog();
    const std::int64_t number = file_->Append(record);
    // The signal row set before this record has a count that is now one short.
    if (log_ && !log_failure_) SetSignalEnding(when);
    // With a period of 30 and the last sync at 100, a record at 120 waits and one at 130 syncs.
    if (sync_seconds <= 0 || now - last_sync_ >= sync_seconds) {
      file_->Sync();
      last_sync_ = now;
    }
    return number;
  } catch (const runtime::RuntimeError&) {
    Stop(std::current_exception(), when);
  }
}

void RunRecording::Stop(const std::exception_ptr& failure, const EventTime& when) {
  // Both are taken now because the message needs them after file_ is reset.
  const std::int64_t kept = file_->Records();
  const std::string name = file_->DosName();
  try {
    std::rethrow_exception(failure);
  } catch (const runtime::RuntimeError& error) {
    const std::string message = error.what();
    // The log's own failure may leave room for none of this: what it keeps stands.
    if (error.Code() == runtime::ErrorCode::DiskFull) {
      Log(when, run_event::kDiskFull, Detail().Add("error", message).Add("records", kept));
    }
    Log(when, run_event::kSessionEnd,
        Detail().Add("how", "failed").Add("records", kept).Add("error", message));
    try {
      SyncLog();
    } catch (const runtime::RuntimeError&) {
    }
    file_.reset();
    log_.reset();
    throw runtime::RuntimeError(error.Code(), name, 0,
                                std::string(error.Message()) + ": recording stopped; the " +
                                    std::to_string(kept) + " records written before are kept");
  }
}

void RunRecording::StopFor(const std::exception_ptr& failure, const EventTime& when) {
  try {
    // Stop syncs only the log, so the records since last_sync_ are synced here.
    file_->Sync();
  } catch (const runtime::RuntimeError&) {
    // The failure at hand is the one to report; the records stay written either way.
  }
  Stop(failure, when);
}

void RunRecording::Close(const EventTime& when, std::string_view how) {
  if (!file_) return;
  Log(when, run_event::kSessionEnd, Detail().Add("how", how).Add("records", Written()));
  // Moved into locals only after Log has used the members; both files then close even when a sync
  // throws.
  std::unique_ptr<RecordAppender> file = std::move(file_);
  const std::unique_ptr<RunLogFile> log = std::move(log_);
  // The data file is synced whatever befell the log: its records matter most.
  std::exception_ptr failure = log_failure_;
  log_failure_ = nullptr;
  try {
    if (!failure && log_unsynced_) log->Sync();
  } catch (const runtime::RuntimeError&) {
    failure = std::current_exception();
  }
  log_unsynced_ = false;
  // A failure here is raised in place of the log's.
  file->Sync();
  if (failure) std::rethrow_exception(failure);
}

}  // namespace veltrane::recording
