// SPDX-License-Identifier: MIT
// Output files: an unnamed file beside the target, put in its place at the end; devices and pipes
// written in place; fresh names that never replace.
#include "platform/files/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

#include "platform/files/file_replacement.h"
#include "platform/files/host_io.h"
#include "platform/runtime/runtime_error.h"

namespace veltrane::files {

using runtime::ErrorCode;
using runtime::RuntimeError;
namespace fs = std::filesystem;

namespace {

void CloseStream(std::FILE*& stream, const fs::path& host_path, std::string_view dos_name) {
  std::FILE* closing = stream;
  stream = nullptr;
  errno = 0;
  if (std::fclose(closing) != 0) throw HostError(errno == 0 ? EIO : errno, host_path, dos_name);
}

}  // namespace

OutputFile::OutputFile(const fs::path& host_path, std::string dos_name)
    : target_(FollowLink(host_path)), dos_name_(std::move(dos_name)) {
  struct stat status {};
  const bool exists = ::stat(target_.c_str(), &status) == 0;
  if (exists && S_ISDIR(status.st_mode)) throw HostError(EISDIR, target_, dos_name_);
  // A device or a pipe is written in place: renaming a file over it would put a plain file there.
  if (exists && !S_ISREG(status.st_mode)) {
    stream_ = OutputStreamOf(OpenForWriting(target_, dos_name_, 0), target_, dos_name_);
    return;
  }
  replacement_ = std::make_unique<AtomicFile>(target_, dos_name_);
}

OutputFile::~OutputFile() {
  if (stream_ != nullptr) std::fclose(stream_);
}

void OutputFile::WriteLine(std::string_view line) {
  Write(line);
  Write("\r\n");
}

void OutputFile::Write(std::string_view bytes) {
  if (committed_) throw std::logic_error("output file written after Commit()");
  if (replacement_) {
    replacement_->Write(bytes);
  } else {
    WriteStream(stream_, bytes, target_, dos_name_);
  }
}

fs::path OutputFile::ContentPath() const {
  if (!replacement_) {
    throw RuntimeError(ErrorCode::Refused, dos_name_, 0,
                       "not an ordinary file; this output can only be one");
  }
  return replacement_->ContentPath();
}

void OutputFile::Commit() {
  if (committed_) throw std::logic_error("output file committed twice");
  if (replacement_) {
    replacement_->Commit(ModeForReplacement(target_));
  } else {
    FlushStream(stream_, target_, dos_name_);
    CloseStream(stream_, target_, dos_name_);
  }
  committed_ = true;
}

FreshFile::FreshFile(const fs::path& directory, std::string dos_name)
    : file_(directory / ".veltrane-new", std::move(dos_name)) {}

void FreshFile::Write(std::string_view bytes) { file_.Write(bytes); }

fs::path FreshFile::Commit(const std::function<fs::path(int)>& candidate, int most) {
  return file_.CommitUnderFreeName(NewFileMode(), candidate, most);
}

}  // namespace veltrane::files
