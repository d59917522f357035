// SPDX-License-Identifier: MIT
// The run log file beside a recorded data file (the rows: recording/run_log_format.h). It is only
// ever appended to: a new file gets the header, an old one its next rows after the last whole one.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "recording/recorded_file.h"
#include "recording/run_log_format.h"

namespace veltrane::recording {

// The run log's DOS name for a data file's: the extension replaced by LOG in the case the
// extension had ("A:RUN7.DAT" gives "A:RUN7.LOG", "920601.dat" gives "920601.log"; no extension
// gives ".LOG"). A data file that is itself named *.LOG gets *.RLG, so the log never is the data.
std::string RunLogName(std::string_view data_file_name);

class RunLogFile {
 public:
  // Opens (or creates) `host_path` for appending, as a RecordedFile (locked, synced on a signal).
  // Raises RuntimeError carrying `dos_name`: the host's errors of the open, Refused for what is
  // not an ordinary file and for a log another recording holds. An empty file gets the
  // header; one whose last row was cut short gets a line end first, so that row stays as it is
  // and the next stands on its own.
  RunLogFile(const std::filesystem::path& host_path, std::string dos_name);
  ~RunLogFile();
  RunLogFile(const RunLogFile&) = delete;
  RunLogFile& operator=(const RunLogFile&) = delete;

  // Writes the event's row after the last (the host keeps it until Sync makes it durable). A
  // failed write takes back its own partial bytes and raises the host's error.
  void Append(const RunLogEvent& event);
  // Makes every row written so far durable; raises the host's failure.
  void Sync();
  // The row a signal that ends the program writes after the last one before it syncs the file:
  // `event` less its line end, the signal's name after it (see files::SyncedOnSignal).
  void SetSignalRow(const RunLogEvent& event);

  const std::string& DosName() const { return dos_name_; }

 private:
  void Write(std::string_view bytes);

  RecordedFile file_;
  std::string dos_name_;
  std::int64_t size_ = 0;
};

}  // namespace veltrane::recording
