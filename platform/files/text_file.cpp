// Sequential text files: bounded whole-file reads, atomic replacement, and plain output files
// written in place.
#include "platform/files/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

#include "platform/files/atomic_file.h"
#include "platform/files/file_replacement.h"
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

// Opened without waiting: a named pipe that nobody reads is "Disk not ready" at once instead of a
// program stuck in open(). The writes then block as usual.
int OpenForWriting(const fs::path& host_path, std::string_view dos_name) {
  const int fd = ::open(host_path.c_str(),
                        O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
  if (fd < 0) throw HostError(errno, host_path, dos_name);
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

void CloseStream(std::FILE*& stream, const fs::path& host_path, std::string_view dos_name) {
  std::FILE* closing = stream;
  stream = nullptr;
  errno = 0;
  if (std::fclose(closing) != 0) throw HostError(errno == 0 ? EIO : errno, host_path, dos_name);
}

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

TextFileWriter::TextFileWriter(const fs::path& host_path, std::string dos_name)
    : target_(FollowLink(host_path)), dos_name_(std::move(dos_name)) {
  struct stat status {};
  const bool exists = ::stat(target_.c_str(), &status) == 0;
  if (exists && S_ISDIR(status.st_mode)) throw HostError(EISDIR, target_, dos_name_);
  // A device or a pipe is written in place: renaming a file over it would put a plain file there.
  if (exists && !S_ISREG(status.st_mode)) {
    stream_ = OutputStreamOf(OpenForWriting(target_, dos_name_), target_, dos_name_);
    return;
  }
  replacement_ = std::make_unique<AtomicFile>(target_, dos_name_);
}

TextFileWriter::~TextFileWriter() {
  if (stream_ != nullptr) std::fclose(stream_);
}

void TextFileWriter::WriteLine(std::string_view line) {
  Write(line);
  Write("\r\n");
}

void TextFileWriter::Write(std::string_view bytes) {
  if (committed_) throw std::logic_error("text file written after Commit()");
  if (replacement_) {
    replacement_->Write(bytes);
  } else {
    WriteStream(stream_, bytes, target_, dos_name_);
  }
}

void TextFileWriter::Commit() {
  if (committed_) throw std::logic_error("text file committed twice");
  if (replacement_) {
    replacement_->Commit(ModeForReplacement(target_));
  } else {
    FlushStream(stream_, target_, dos_name_);
    CloseStream(stream_, target_, dos_name_);
  }
  committed_ = true;
}

PlainFileWriter::PlainFileWriter(const fs::path& host_path, std::string dos_name)
    : dos_name_(std::move(dos_name)) {
  stream_ = OutputStreamOf(OpenForWriting(host_path, dos_name_), host_path, dos_name_);
}

PlainFileWriter::~PlainFileWriter() {
  if (stream_ != nullptr) std::fclose(stream_);
}

void PlainFileWriter::Write(std::string_view bytes) { WriteStream(stream_, bytes, {}, dos_name_); }

void PlainFileWriter::Flush() { FlushStream(stream_, {}, dos_name_); }

}  // namespace veltrane::files
