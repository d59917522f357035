// SPDX-License-Identifier: MIT
// Nettle's SHA-256 over the file read in blocks.
#include "recording/file_digest.h"

#include <fcntl.h>
#include <nettle/sha2.h>
#include <unistd.h>

#include <array>
#include <cerrno>

#include "platform/files/host_io.h"
#include "platform/files/regular_file.h"
#include "platform/runtime/runtime_error.h"

namespace veltrane::recording {

// Hashes a file with SHA-256 and returns 64 hex digits, reading 64 KiB at a time so that memory
// does not grow with the file. The size limit is checked before the first read, and the descriptor
// is closed on success and failure alike.
std::string Sha256OfFile(const std::filesystem::path& host_path, std::string_view dos_name) {
  const int fd =
      files::OpenRegularFile(host_path, dos_name, O_RDONLY, runtime::ErrorCode::FileNotFound);
  sha256_ctx context{};
  sha256_init(&context);
  try {
    files::RefuseOversizedText(files::FileSize(fd, dos_name), files::kTextFileLimit, dos_name);
    std::array<std::uint8_t, 1 << 16> block{};
    for (;;) {
      const ssize_t got = ::read(fd, block.data(), block.size());
      if (got < 0 && errno == EINTR) continue;
      // errno is taken here, before the close in the handler can change it.
      if (got < 0) throw files::HostError(errno, host_path, dos_name);
      if (got == 0) break;
      // Only the `got` bytes count: a short read leaves older data behind them.
      sha256_update(&context, static_cast<std::size_t>(got), block.data());
    }
  } catch (...) {
    ::close(fd);
    throw;
  }
  ::close(fd);
  std::array<std::uint8_t, SHA256_DIGEST_SIZE> digest{};
  sha256_digest(&context, digest.size(), digest.data());
  static constexpr char kHex[] = "0123456789abcdef";
  std::string text;
  for (const std::uint8_t byte : digest) {
    // High half first, leading zero kept: 0x0F becomes "0f".
    text += kHex[byte >> 4];
    text += kHex[byte & 0xF];
  }
  return text;
}

}  // namespace veltrane::recording
