// SPDX-License-Identifier: MIT
// The one way both programs write an output file: every byte goes to a file of its own beside the
// target, and only a complete file, safely on disk, takes the target's name.
#pragma once

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/files/atomic_file.h"

namespace veltrane::files {

// A new version of a file. Commit() syncs it and puts it in place of the target, keeping the old
// file's permission bits (a new file gets 0666 less the umask). Destroying the writer without
// Commit() leaves the target untouched and no file behind. A target reached through a symbolic
// link is replaced where the link points; a target that is a device or a pipe is written in place
// (a pipe nobody reads is "Disk not ready" at once). Every failure raises RuntimeError ("Disk
// full", "Permission denied", "Path not found", ...) carrying `dos_name`; Write and Commit after
// a Commit are std::logic_error.
class OutputFile {
 public:
  OutputFile(const std::filesystem::path& host_path, std::string dos_name);
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  void WriteLine(std::string_view line);  // the line, then CR LF
  void Write(std::string_view bytes);     // raw bytes, no line end
  // A name through which a library that opens its files by name (HDF5) writes the content, for a
  // target that is an ordinary file or none yet; Refused for a device or a pipe.
  std::filesystem::path ContentPath() const;
  void Commit();

 private:
  std::filesystem::path target_;
  std::string dos_name_;
  std::unique_ptr<AtomicFile> replacement_;  // for an ordinary file
  std::FILE* stream_ = nullptr;              // for a device or a pipe, written in place
  bool committed_ = false;
};

// A file that never replaces another (a picture of the screen): written aside in `directory`,
// then given the first name of candidate(1), candidate(2), ... up to candidate(most) that nothing
// holds — no file, no link, no device. Raises as OutputFile; Refused when every name is taken.
class FreshFile {
 public:
  FreshFile(const std::filesystem::path& directory, std::string dos_name);
  void Write(std::string_view bytes);
  std::filesystem::path Commit(const std::function<std::filesystem::path(int)>& candidate,
                               int most);

 private:
  AtomicFile file_;
};

}  // namespace veltrane::files
