// SPDX-License-Identifier: MIT
// Sequential text files: bounded whole-file reads and plain output files written in place.
#include "platform/files/text_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/files/host_io.h"
#include "platform/files/regular_file.h"
#include "platform/runtime/runtime_error.h"

namespace veltrane::files {

using runtime::ErrorCode;
using runtime::RuntimeError;
namespace fs = std::filesystem;

namespace {

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() { ::close(fd_); }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int Get() const { return fd_; }

 private:
  int fd_;
};

}  // namespace

std::string ReadWholeFile(const fs::path& host_path, std::string_view dos_name,
                          std::int64_t limit) {
  const Descriptor file(OpenRegularFile(host_path, dos_name, O_RDONLY, ErrorCode::FileNotFound));
  RefuseOversizedText(FileSize(file.Get(), dos_name), limit, dos_name);
  // The size may change under us: the bound holds for what is read, not only for what fstat said.
  std::string content;
  char chunk[65536];
  for (;;) {
    const ssize_t got = ::read(file.Get(), chunk, sizeof chunk);
    if (got == 0) return content;
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) throw HostError(errno, host_path, dos_name);
    content.append(chunk, static_cast<std::size_t>(got));
    RefuseOversizedText(static_cast<std::int64_t>(content.size()), limit, dos_name);
  }
}

PlainFileWriter::PlainFileWriter(const fs::path& host_path, std::string dos_name)
    : dos_name_(std::move(dos_name)) {
  stream_ =
      OutputStreamOf(OpenForWriting(host_path, dos_name_, O_CREAT | O_TRUNC), host_path, dos_name_);
}

PlainFileWriter::~PlainFileWriter() {
  if (stream_ != nullptr) std::fclose(stream_);
}

void PlainFileWriter::Write(std::string_view bytes) { WriteStream(stream_, bytes, {}, dos_name_); }

void PlainFileWriter::Flush() { FlushStream(stream_, {}, dos_name_); }

}  // namespace veltrane::files
