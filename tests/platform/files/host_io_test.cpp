/*
 * Passes error numbers straight to HostError and checks the runtime error made from each, along
 * with the DOS name it carries.
 */
#include "platform/files/host_io.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include "support/temp_directory.h"

namespace veltrane::files {
namespace {

using runtime::ErrorCode;

// The failures a test cannot bring about on a healthy disk are checked against the mapping itself.
TEST(HostError, MapsHostFailuresToTheRuntimesMessages) {
  const veltrane::testing::TempDirectory dir;
  // RUN1.DAT is never created. ENOENT alone does not tell a missing file from a missing directory,
  // so the host path decides: its parent exists in the first case and not in the second. EBADF
  // comes out as a device error, like EIO.
  const struct {
    int error_number;
    std::filesystem::path host_path;
    ErrorCode code;
  } cases[] = {
      {ENOENT, dir / "RUN1.DAT", ErrorCode::FileNotFound},
      {ENOENT, dir / "NODIR" / "RUN1.DAT", ErrorCode::PathNotFound},
      {ENOTDIR, dir / "RUN1.DAT", ErrorCode::PathNotFound},
      {EACCES, dir / "RUN1.DAT", ErrorCode::PermissionDenied},
      {EPERM, dir / "RUN1.DAT", ErrorCode::PermissionDenied},
      {EROFS, dir / "RUN1.DAT", ErrorCode::PermissionDenied},
      {ENOSPC, dir / "RUN1.DAT", ErrorCode::DiskFull},
      {EDQUOT, dir / "RUN1.DAT", ErrorCode::DiskFull},
      {EIO, dir / "RUN1.DAT", ErrorCode::DeviceIoError},
      {EBADF, dir / "RUN1.DAT", ErrorCode::DeviceIoError},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::strerror(c.error_number));
    const runtime::RuntimeError error = HostError(c.error_number, c.host_path, "B:RUN1.DAT");
    EXPECT_EQ(error.Code(), c.code);
    EXPECT_EQ(error.File(), "B:RUN1.DAT");
  }
}

}  // namespace
}  // namespace veltrane::files
