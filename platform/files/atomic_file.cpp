// SPDX-License-Identifier: MIT
// New file versions through an unnamed temporary file (or a named one where that is impossible),
// linked or renamed over the target once complete.
#include "platform/files/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <random>
#include <stdexcept>

#include "platform/files/file_replacement.h"
#include "platform/files/host_io.h"
#include "platform/files/signal_cleanup.h"
#include "platform/runtime/runtime_error.h"

namespace veltrane::files {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kBufferBytes = 1 << 16;
constexpr int kNamesTried = 100;

// A large file goes to the disk in stretches as it grows; the writer waits for the stretch this
// many back, so that at most that many stretches of the file wait for the disk at any time.
// Measured on an 880 MB CSV: from 1 to 8 MB the stretch made no difference, 32 MB was slower; the
// written pages stay in the cache, for the reader that usually comes next.
constexpr off_t kStretchBytes = off_t{8} << 20;
constexpr off_t kStretchesInFlight = 4;

// What sync_file_range says where the file system (or a sandbox) does not offer it.
bool IsUnsupported(int error_number) {
  return error_number == EINVAL || error_number == ENOSYS || error_number == ESPIPE ||
         error_number == EOPNOTSUPP;
}

std::string RandomSuffix() {
  static std::mt19937_64 generator{std::random_device{}()};
  static constexpr char kLetters[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::string suffix(6, 'X');
  for (char& c : suffix) c = kLetters[generator() % (sizeof kLetters - 1)];
  return suffix;
}

// O_TMPFILE needs the file system's support, and linking it in needs /proc.
int OpenUnnamed(const fs::path& target) {
  if (::access("/proc/self/fd", X_OK) != 0) return -1;
  const fs::path directory = DirectoryOf(target);
  const int fd = ::open(directory.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  if (fd >= 0 || errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL) return fd;
  // A directory removed while it was the current one refuses with EPERM: it is a missing path.
  struct stat status {};
  if (errno == EPERM && ::stat(directory.c_str(), &status) == 0 && status.st_nlink == 0)
    errno = ENOENT;
  return -2;
}

// After the rename the new content is in place; a failure here only weakens the guarantee across a
// power loss, so it is not reported as a failed write.
void SyncDirectory(const fs::path& directory) {
  const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

AtomicFile::AtomicFile(fs::path target, std::string dos_name, TemporaryKind kind)
    : target_(std::move(target)), dos_name_(std::move(dos_name)) {
  buffer_.reserve(kBufferBytes);
  if (kind == TemporaryKind::Unnamed) {
    fd_ = OpenUnnamed(target_);
    if (fd_ == -2) throw HostError(errno, target_, dos_name_);
    if (fd_ >= 0) return;
  }
  std::string pattern = HiddenName(target_, "XXXXXX").string();
  fd_ = ::mkostemp(pattern.data(), O_CLOEXEC);
  if (fd_ < 0) throw HostError(errno, target_, dos_name_);
  named_ = pattern;
  removal_ = std::make_unique<RemovedOnSignal>(named_);
}

AtomicFile::~AtomicFile() {
  if (fd_ >= 0) ::close(fd_);
  if (!done_ && !named_.empty()) ::unlink(named_.c_str());
}

void AtomicFile::Write(std::string_view bytes) {
  if (done_) throw std::logic_error("file written after Commit()");
  if (buffer_.size() + bytes.size() > kBufferBytes) Flush();
  // What would fill the buffer goes to the file as it is, without a copy into the buffer first.
  if (bytes.size() >= kBufferBytes) {
    WriteOut(bytes);
    return;
  }
  buffer_.append(bytes);
}

void AtomicFile::Flush() {
  WriteOut(buffer_);
  buffer_.clear();
}

void AtomicFile::WriteOut(std::string_view bytes) {
  for (std::size_t done = 0; done < bytes.size();) {
    const ssize_t wrote = ::write(fd_, bytes.data() + done, bytes.size() - done);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote < 0) throw HostError(errno, target_, dos_name_);
    done += static_cast<std::size_t>(wrote);
    written_ += wrote;
  }
  WriteBack();
}

void AtomicFile::WriteBack() {
  while (streaming_ && written_ - handed_over_ >= kStretchBytes) {
    if (!SyncRange(handed_over_, SYNC_FILE_RANGE_WRITE)) return;
    handed_over_ += kStretchBytes;
    if (handed_over_ - written_back_ <= kStretchesInFlight * kStretchBytes) continue;
    if (!SyncRange(written_back_, SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE |
                                      SYNC_FILE_RANGE_WAIT_AFTER)) {
      return;
    }
    written_back_ += kStretchBytes;
  }
}

// The kernel reports a failed write to the disk once: when the wait here takes it, the sync at
// Commit would not see it again, so it is raised now, as the write's failure. False where the file
// system cannot be asked; the file then reaches the disk as a whole at Commit.
bool AtomicFile::SyncRange(off_t offset, unsigned int flags) {
  while (::sync_file_range(fd_, offset, kStretchBytes, flags) != 0) {
    if (errno == EINTR) continue;
    if (!IsUnsupported(errno)) throw HostError(errno, target_, dos_name_);
    streaming_ = false;
    return false;
  }
  return true;
}

void AtomicFile::Seal(mode_t mode) {
  if (done_) throw std::logic_error("file committed twice");
  Flush();
  if (::fchmod(fd_, mode) != 0 || ::fsync(fd_) != 0) throw HostError(errno, target_, dos_name_);
}

void AtomicFile::Close() {
  done_ = true;
  removal_.reset();
  ::close(fd_);
  fd_ = -1;
  SyncDirectory(DirectoryOf(target_));
}

void AtomicFile::Commit(mode_t mode) {
  Seal(mode);
  if (named_.empty()) {
    LinkUnnamedInPlace();
  } else {
    RenameInPlace(named_);
  }
  Close();
}

// A link never replaces an entry; neither does a rename that is told not to. A file system that
// cannot be told so gets a link and the hidden name's removal.
fs::path AtomicFile::CommitUnderFreeName(mode_t mode, const std::function<fs::path(int)>& candidate,
                                         int most) {
  Seal(mode);
  const std::string self = "/proc/self/fd/" + std::to_string(fd_);
  for (int number = 1; number <= most; ++number) {
    fs::path name = candidate(number);  // not const: it is moved out when returned
    int placed = -1;
    if (named_.empty()) {
      placed = ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW);
    } else {
      placed = ::renameat2(AT_FDCWD, named_.c_str(), AT_FDCWD, name.c_str(), RENAME_NOREPLACE);
      if (placed != 0 && errno == EINVAL && (placed = ::link(named_.c_str(), name.c_str())) == 0)
        ::unlink(named_.c_str());
    }
    if (placed == 0) {
      target_ = name;
      Close();
      return name;
    }
    if (errno != EEXIST) throw HostError(errno, name, dos_name_);
  }
  throw runtime::RuntimeError(runtime::ErrorCode::Refused, dos_name_, 0,
                              "every name for it is taken, up to " + candidate(most).string());
}

fs::path AtomicFile::ContentPath() const {
  return named_.empty() ? fs::path("/proc/self/fd/" + std::to_string(fd_)) : named_;
}

// A free name takes the file at once. A taken one is replaced by a rename, which needs a name to
// rename from: the file has one only for that instant, and a signal then still removes it.
void AtomicFile::LinkUnnamedInPlace() {
  const std::string self = "/proc/self/fd/" + std::to_string(fd_);
  if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, target_.c_str(), AT_SYMLINK_FOLLOW) == 0) return;
  if (errno != EEXIST) throw HostError(errno, target_, dos_name_);
  for (int attempt = 0; attempt < kNamesTried; ++attempt) {
    const fs::path named = HiddenName(target_, RandomSuffix());
    const RemovedOnSignal removal(named);
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, named.c_str(), AT_SYMLINK_FOLLOW) == 0) {
      try {
        RenameInPlace(named);
      } catch (...) {
        ::unlink(named.c_str());
        throw;
      }
      return;
    }
    if (errno != EEXIST) throw HostError(errno, target_, dos_name_);
  }
  throw HostError(EEXIST, target_, dos_name_);
}

void AtomicFile::RenameInPlace(const fs::path& from) {
  if (::rename(from.c_str(), target_.c_str()) != 0) throw HostError(errno, target_, dos_name_);
}

}  // namespace veltrane::files
