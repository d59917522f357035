// SPDX-License-Identifier: MIT
// A new version of a file that takes the file's name only once it is complete, so that no failure
// and no signal leaves a damaged target or a stray partial file behind.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace veltrane::files {

class RemovedOnSignal;

enum class TemporaryKind {
  Unnamed,  // O_TMPFILE, linked in by Commit: not even kill -9 leaves anything; Named where the
            // file system cannot
  Named,    // a hidden ".NAME.tmp-XXXXXX" beside the target, removed on every catchable signal
};

class AtomicFile {
 public:
  // Makes the file that will hold the content in the directory of `target` (a host path whose
  // symbolic links the caller has followed). Raises RuntimeError carrying `dos_name` ("Path not
  // found", "Permission denied", ...).
  AtomicFile(std::filesystem::path target, std::string dos_name,
             TemporaryKind kind = TemporaryKind::Unnamed);
  // Without Commit() the content goes and the target stays as it was.
  ~AtomicFile();
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  // Buffered; raises "Disk full" and the rest. Each completed stretch of a large file is handed to
  // the disk at once, and the writer waits for one a few stretches back, so that the disk works
  // while the program does and the pages waiting for it stay few.
  void Write(std::string_view bytes);
  // Writes what is buffered, gives the file `mode`, syncs it and puts it in place of the target in
  // one step (rename). Called once; Write after it is std::logic_error.
  void Commit(mode_t mode);
  // As Commit, but never replaces anything: the file takes the first of candidate(1) ...
  // candidate(most) that no entry holds, and that name is returned; Refused when all are taken.
  std::filesystem::path CommitUnderFreeName(
      mode_t mode, const std::function<std::filesystem::path(int)>& candidate, int most);

  bool IsUnnamed() const { return named_.empty(); }
  // A name that opens this very file, for a library that writes its files by name: the unnamed
  // file's /proc/self/fd entry, or the hidden name. What is written through it must be complete
  // (and its own descriptors closed) before Commit.
  std::filesystem::path ContentPath() const;

 private:
  void Flush();
  void Seal(mode_t mode);  // the buffer written, the mode given, the content synced
  void Close();
  void WriteOut(std::string_view bytes);  // to the file, then on to the disk as it grows
  void WriteBack();
  bool SyncRange(off_t offset, unsigned int flags);
  void LinkUnnamedInPlace();
  void RenameInPlace(const std::filesystem::path& from);

  std::filesystem::path target_;
  std::string dos_name_;
  int fd_ = -1;
  std::filesystem::path named_;  // empty while the file has no name
  std::unique_ptr<RemovedOnSignal> removal_;
  std::string buffer_;
  off_t written_ = 0;       // bytes in the file
  off_t handed_over_ = 0;   // the disk has been asked for the bytes before this
  off_t written_back_ = 0;  // and has written those before this
  bool streaming_ = true;   // false where the file system cannot be asked
  bool done_ = false;
};

}  // namespace veltrane::files
