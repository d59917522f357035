// SPDX-License-Identifier: MIT
#include "recording/run_recording.h"

#include "platform/runtime/runtime_error.h"

namespace veltrane::recording {

void RunRecording::Open(const std::filesystem::path& host_path, const std::string& dos_name,
                        std::size_t record_length, double now) {
  file_ = std::make_unique<RecordAppender>(host_path, dos_name, record_length);
  last_sync_ = now;
}

std::int64_t RunRecording::Append(std::span<const std::uint8_t> record, double now,
                                  int sync_seconds) {
  try {
    const std::int64_t number = file_->Append(record);
    if (sync_seconds <= 0 || now - last_sync_ >= sync_seconds) {
      file_->Sync();
      last_sync_ = now;
    }
    return number;
  } catch (const runtime::RuntimeError&) {
    Stop(std::current_exception());
  }
}

void RunRecording::Stop(const std::exception_ptr& failure) {
  const std::int64_t kept = file_->Records();
  const std::string name = file_->DosName();
  file_.reset();
  try {
    std::rethrow_exception(failure);
  } catch (const runtime::RuntimeError& error) {
    throw runtime::RuntimeError(error.Code(), name, 0,
                                std::string(error.Message()) + ": recording stopped; the " +
                                    std::to_string(kept) + " records written before are kept");
  }
}

void RunRecording::StopFor(const std::exception_ptr& failure) {
  try {
    file_->Sync();
  } catch (const runtime::RuntimeError&) {
    // The failure at hand is the one to report; the records stay written either way.
  }
  Stop(failure);
}

void RunRecording::Close() {
  if (!file_) return;
  std::unique_ptr<RecordAppender> file = std::move(file_);
  file->Sync();
}

}  // namespace veltrane::recording
