// Sequential text files: whole-file reads, atomic replacement through a temporary file, and plain
// output files written in place.
#include "platform/files/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <stdexcept>

#include "platform/files/host_io.h"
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

int OpenForWriting(const fs::path& host_path, std::string_view dos_name) {
  const int fd = ::open(host_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) throw HostError(errno, host_path, dos_name);
  return fd;
}

// A target reached through a symbolic link is replaced where it lives, so the link survives.
fs::path FollowLink(const fs::path& host_path) {
  std::error_code failed;
  if (!fs::is_symlink(host_path, failed)) return host_path;
  fs::path real = fs::canonical(host_path, failed);
  return failed ? host_path : real;
}

mode_t CurrentUmask() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return mask;
}

// The replacement keeps the old file's permission bits; a new file gets what open() would give it.
mode_t ModeForReplacement(const fs::path& target) {
  struct stat status {};
  if (::stat(target.c_str(), &status) == 0) return status.st_mode & 07777;
  return 0666 & ~CurrentUmask();
}

// After the rename the new content is in place; a failure here only weakens the guarantee across a
// power loss, so it is not reported as a failed write.
void SyncDirectory(const fs::path& directory) {
  const int fd =
      ::open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

void CloseStream(std::FILE*& stream, const fs::path& host_path, std::string_view dos_name) {
  std::FILE* closing = stream;
  stream = nullptr;
  errno = 0;
  if (std::fclose(closing) != 0) throw HostError(errno == 0 ? EIO : errno, host_path, dos_name);
}

}  // namespace

std::string ReadWholeFile(const fs::path& host_path, std::string_view dos_name) {
  const int fd = ::open(host_path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw HostError(errno, host_path, dos_name);
  const Descriptor file(fd);
  struct stat status {};
  if (::fstat(fd, &status) != 0) throw HostError(errno, host_path, dos_name);
  if (S_ISDIR(status.st_mode)) throw RuntimeError(ErrorCode::FileNotFound, std::string(dos_name));
  std::string content;
  char chunk[65536];
  for (;;) {
    const ssize_t got = ::read(fd, chunk, sizeof chunk);
    if (got == 0) return content;
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) throw HostError(errno, host_path, dos_name);
    content.append(chunk, static_cast<std::size_t>(got));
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
  // Hidden and unique, so it neither clashes with a file of the program's nor shows in a search.
  const std::string leaf = target_.filename().string().substr(0, 200);  // room for the suffix
  std::string pattern = (target_.parent_path() / ("." + leaf + ".tmp-XXXXXX")).string();
  const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
  if (fd < 0) throw HostError(errno, pattern, dos_name_);
  temporary_ = pattern;
  try {
    stream_ = OutputStreamOf(fd, temporary_, dos_name_);
  } catch (...) {
    ::unlink(temporary_.c_str());
    throw;
  }
}

TextFileWriter::~TextFileWriter() {
  if (stream_ != nullptr) std::fclose(stream_);
  if (!committed_ && !temporary_.empty()) ::unlink(temporary_.c_str());
}

void TextFileWriter::WriteLine(std::string_view line) {
  Write(line);
  Write("\r\n");
}

void TextFileWriter::Write(std::string_view bytes) {
  if (stream_ == nullptr) throw std::logic_error("text file written after Commit()");
  WriteStream(stream_, bytes, target_, dos_name_);
}

void TextFileWriter::Commit() {
  if (stream_ == nullptr) throw std::logic_error("text file committed twice");
  FlushStream(stream_, target_, dos_name_);
  if (!temporary_.empty()) {
    const int fd = ::fileno(stream_);
    if (::fchmod(fd, ModeForReplacement(target_)) != 0 || ::fsync(fd) != 0) {
      throw HostError(errno, target_, dos_name_);
    }
  }
  CloseStream(stream_, target_, dos_name_);
  if (!temporary_.empty() && ::rename(temporary_.c_str(), target_.c_str()) != 0) {
    throw HostError(errno, target_, dos_name_);
  }
  committed_ = true;
  if (!temporary_.empty()) SyncDirectory(target_.parent_path());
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
