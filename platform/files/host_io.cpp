// SPDX-License-Identifier: MIT
// Host errno values mapped to the runtime's errors, and checked stdio writes.
#include "platform/files/host_io.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <memory>
#include <string>

namespace veltrane::files {

using runtime::ErrorCode;
using runtime::RuntimeError;

namespace {

// The parent of a bare name such as "RUN1.DAT" is an empty path, which stands for the current
// directory here.
bool IsDirectory(const std::filesystem::path& path) {
  struct stat status {};
  // A directory that has been removed (the current one can be) holds no file.
  return ::stat(path.empty() ? "." : path.c_str(), &status) == 0 && S_ISDIR(status.st_mode) &&
         status.st_nlink > 0;
}

ErrorCode CodeOf(int error_number, const std::filesystem::path& host_path) {
  switch (error_number) {
    case ENOENT:
      return IsDirectory(host_path.parent_path()) ? ErrorCode::FileNotFound
                                                  : ErrorCode::PathNotFound;
    case ENOTDIR:
    case ELOOP:
      return ErrorCode::PathNotFound;
    // A directory where a file is wanted: DOS refused it as an access it does not allow.
    case EISDIR:
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY:
      return ErrorCode::PermissionDenied;
    // EFBIG: the file outgrew what the medium (or the process's file size limit) allows.
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return ErrorCode::DiskFull;
    case ENAMETOOLONG:
    case EILSEQ:
      return ErrorCode::BadFileName;
    // OpenForWriting gets ENXIO from its non-blocking open of a named pipe that has no reader.
    case ENXIO:
    case ENODEV:
    case ENOMEDIUM:
      return ErrorCode::DiskNotReady;
    default:
      return ErrorCode::DeviceIoError;
  }
}

// The cause in words where the runtime's text for the code would mislead; empty where it says it.
std::string CauseOf(int error_number, ErrorCode code) {
  // These values are settled by errno alone, whatever the code. EIO is listed so that it stays
  // empty instead of picking up strerror's words below.
  switch (error_number) {
    case EISDIR:
      return "is a directory";
    case ELOOP:
      return "a loop of symbolic links";
    case EROFS:
      return "read-only file system";
    case EDQUOT:
      return "disk quota exceeded";
    case EFBIG:
      return "the file size limit is reached";
    case EIO:
      return {};
    default:
      break;
  }
  // Only the catch-all code needs the system's words: EMFILE falls through to DeviceIoError and
  // gets strerror's text, while ENOSPC is already DiskFull and adds nothing.
  if (code != ErrorCode::DeviceIoError) return {};
  std::string words = std::strerror(error_number);
  // tolower() is defined only for unsigned char values and EOF, hence the inner cast.
  if (!words.empty())
    words[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(words[0])));
  return words;
}

}  // namespace

RuntimeError HostError(int error_number, const std::filesystem::path& host_path,
                       std::string_view dos_name) {
  const ErrorCode code = CodeOf(error_number, host_path);
  return RuntimeError(code, std::string(dos_name), 0, CauseOf(error_number, code));
}

void WriteStream(std::FILE* stream, std::string_view bytes, const std::filesystem::path& host_path,
                 std::string_view dos_name) {
  if (bytes.empty()) return;
  // A short write need not set errno. Clearing it first keeps a stale value from naming the wrong
  // cause; if it is still 0 afterwards, EIO stands in.
  errno = 0;
  // Success may mean only that the bytes reached the stream's buffer, so a full disk can show up
  // as late as FlushStream.
  if (std::fwrite(bytes.data(), 1, bytes.size(), stream) != bytes.size()) {
    throw HostError(errno == 0 ? EIO : errno, host_path, dos_name);
  }
}

void FlushStream(std::FILE* stream, const std::filesystem::path& host_path,
                 std::string_view dos_name) {
  errno = 0;
  if (std::fflush(stream) != 0) throw HostError(errno == 0 ? EIO : errno, host_path, dos_name);
}

std::vector<std::string> DirectoryEntries(const std::filesystem::path& directory,
                                          std::string_view dos_name) {
  // The handle closes the directory on the throwing ways out as well as on return.
  const std::unique_ptr<DIR, int (*)(DIR*)> handle(::opendir(directory.c_str()), ::closedir);
  if (!handle) throw HostError(errno, directory, dos_name);
  std::vector<std::string> names;
  // readdir() returns null both at the end and on failure, and only errno tells them apart. It is
  // cleared before each call because storing a name may change it.
  errno = 0;
  while (const dirent* entry = ::readdir(handle.get())) {
    const std::string_view name = entry->d_name;
    if (name != "." && name != "..") names.emplace_back(name);
    errno = 0;
  }
  if (errno != 0) throw HostError(errno, directory, dos_name);
  return names;
}

void SyncDirectoryEntry(const std::filesystem::path& host_path, std::string_view dos_name) {
  const std::filesystem::path directory =
      host_path.has_parent_path() ? host_path.parent_path() : std::filesystem::path(".");
  const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) throw HostError(errno, directory, dos_name);
  const int synced = ::fsync(fd);
  // Kept before close(), which may overwrite errno.
  const int error_number = errno;
  ::close(fd);
  // A file system that cannot sync a directory (EINVAL) keeps its entries as it keeps its files.
  if (synced != 0 && error_number != EINVAL) throw HostError(error_number, {}, dos_name);
}

// An ignored signal stays ignored across exec, which is why a started command needs the default
// action put back.
void FailWritesPastFileSizeLimit() { ::signal(SIGXFSZ, SIG_IGN); }

void RefuseWriteWithoutPermission(const std::filesystem::path& host_path, std::string_view dos_name,
                                  int flags) {
  // O_RDONLY is 0 and cannot be tested as a bit, so the access mode is masked out first: O_WRONLY
  // | O_CREAT leaves O_WRONLY.
  if ((flags & O_ACCMODE) == O_RDONLY || ::geteuid() != 0) return;
  struct stat status {};
  // A missing file is not refused here; in OpenForWriting the open() that follows creates it or
  // reports the failure.
  if (::stat(host_path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return;
  // One write bit, whoever's it is, is enough: 0464 leaves 0020 and passes, 0444 leaves 0 and is
  // refused.
  if ((status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
    throw HostError(EACCES, host_path, dos_name);
}

int OpenForWriting(const std::filesystem::path& host_path, std::string_view dos_name, int flags) {
  // Must come before open(), where O_TRUNC in `flags` would already empty the file. `flags` holds
  // only additions, so the access mode is passed as O_WRONLY.
  RefuseWriteWithoutPermission(host_path, dos_name, O_WRONLY);
  // O_NOCTTY keeps a terminal opened by name from becoming the controlling one, and O_CLOEXEC
  // keeps the descriptor out of started commands.
  const int fd =
      ::open(host_path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | flags, 0666);
  if (fd < 0) throw HostError(errno, host_path, dos_name);
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  // The caller owns the descriptor from here, and OutputStreamOf can take it over.
  return fd;
}

std::FILE* OutputStreamOf(int fd, const std::filesystem::path& host_path,
                          std::string_view dos_name) {
  // On success the stream owns the descriptor and closing the stream closes it.
  std::FILE* stream = ::fdopen(fd, "wb");
  if (stream == nullptr) {
    const int error_number = errno;
    ::close(fd);
    throw HostError(error_number, host_path, dos_name);
  }
  return stream;
}

}  // namespace veltrane::files
