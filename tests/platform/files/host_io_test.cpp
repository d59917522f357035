// SPDX-License-Identifier: MIT
#include "platform/files/host_io.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "support/temp_directory.h"

namespace veltrane::files {
namespace {

using runtime::ErrorCode;

// The failures a test cannot bring about on a healthy disk are checked against the mapping itself.
TEST(HostError, MapsHostFailuresToTheRuntimesMessages) {
  // The directory has to exist, because the meaning of ENOENT depends on it: with the same error
  // number, a name directly in it is a missing file, while a name below the absent NODIR is a
  // missing path.
  const veltrane::testing::TempDirectory dir;
  const struct {
    int error_number;
    std::filesystem::path host_path;
    ErrorCode code;
    // Several errors share a code and differ only here: ENOSPC, EDQUOT and EFBIG are all DiskFull,
    // but the last two say which limit was met.
    std::string message;
  } cases[] = {
      {ENOENT, dir / "RUN1.DAT", ErrorCode::FileNotFound, "File not found"},
      {ENOENT, dir / "NODIR" / "RUN1.DAT", ErrorCode::PathNotFound, "Path not found"},
      {ENOTDIR, dir / "RUN1.DAT", ErrorCode::PathNotFound, "Path not found"},
      {ELOOP, dir / "RUN1.DAT", ErrorCode::PathNotFound, "a loop of symbolic links"},
      {EISDIR, dir / "RUN1.DAT", ErrorCode::PermissionDenied, "is a directory"},
      {EACCES, dir / "RUN1.DAT", ErrorCode::PermissionDenied, "Permission denied"},
      {EPERM, dir / "RUN1.DAT", ErrorCode::PermissionDenied, "Permission denied"},
      {EROFS, dir / "RUN1.DAT", ErrorCode::PermissionDenied, "read-only file system"},
      {ENOSPC, dir / "RUN1.DAT", ErrorCode::DiskFull, "Disk full"},
      {EDQUOT, dir / "RUN1.DAT", ErrorCode::DiskFull, "disk quota exceeded"},
      {EFBIG, dir / "RUN1.DAT", ErrorCode::DiskFull, "the file size limit is reached"},
      {EIO, dir / "RUN1.DAT", ErrorCode::DeviceIoError, "Device I/O error"},
      {EBADF, dir / "RUN1.DAT", ErrorCode::DeviceIoError, "bad file descriptor"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::strerror(c.error_number));
    // No file operation takes place: the error number is passed in directly. The host path helps
    // to choose the code, while the error shows the user the DOS name.
    const runtime::RuntimeError error = HostError(c.error_number, c.host_path, "B:RUN1.DAT");
    EXPECT_EQ(error.Code(), c.code);
    EXPECT_EQ(error.File(), "B:RUN1.DAT");
    EXPECT_EQ(error.Message(), c.message);
  }
}

}  // namespace
}  // namespace veltrane::files
