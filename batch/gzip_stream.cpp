// SPDX-License-Identifier: MIT
// zlib's inflate on a buffer of the input, so that each member's end is seen: gzread passes over
// bytes after the last member without a word.
#include "batch/gzip_stream.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <new>

#include "platform/runtime/runtime_error.h"

namespace veltrane::batch {

namespace {

using runtime::ErrorCode;
using runtime::RuntimeError;

// Hands out the content of a descriptor in order, unpacked if it starts with the two gzip bytes
// and unchanged if not. Read makes that choice on its first call and then moves from mode to mode
// until the buffer is full or the input ends. Both ways draw on one input buffer, whose unused
// part is kept in next_in and avail_in of zlib_ and which Fill tops up.
constexpr std::size_t kInputLength = std::size_t{1} << 17U;
constexpr int kGzipWindow = 16 + MAX_WBITS;  // a gzip header and trailer around the deflate data

bool GzipMagic(const std::uint8_t* bytes, std::size_t available) {
  return available >= 2 && bytes[0] == 0x1F && bytes[1] == 0x8B;
}

}  // namespace

GzipStream::GzipStream(int fd, std::string name)
    : fd_(fd), name_(std::move(name)), input_(kInputLength) {
  zlib_.next_in = input_.data();
}

GzipStream::~GzipStream() {
  // Only a gzip stream has set up zlib's state; a plain one has nothing to release.
  if (inflating_) inflateEnd(&zlib_);
  ::close(fd_);
}

// Keeps the input not yet used at the front of the buffer and reads more after it; false at the
// end of the input.
bool GzipStream::Fill() {
  const std::size_t kept = zlib_.avail_in;
  // The ranges may overlap, so memcpy would not do. Callers come with at most one byte left: with
  // a full buffer, read would be asked for zero bytes and its 0 taken for the end.
  if (kept > 0 && zlib_.next_in != input_.data()) std::memmove(input_.data(), zlib_.next_in, kept);
  zlib_.next_in = input_.data();
  for (;;) {
    const ssize_t got = ::read(fd_, input_.data() + kept, input_.size() - kept);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) throw RuntimeError(ErrorCode::DeviceIoError, name_);
    zlib_.avail_in = static_cast<uInt>(kept + static_cast<std::size_t>(got));
    return got > 0;
  }
}

bool GzipStream::MemberFollows() {
  // A pipe may deliver a single byte, so one read is not enough to judge the two magic bytes.
  while (zlib_.avail_in < 2 && Fill()) {
  }
  return GzipMagic(zlib_.next_in, zlib_.avail_in);
}

void GzipStream::CountTheRest() {
  // The bytes already in the buffer count first: 5 left there and 100 more read make 105.
  do {
    trailing_ += zlib_.avail_in;
    zlib_.avail_in = 0;
  } while (Fill());
  mode_ = Mode::Done;
}

std::size_t GzipStream::Inflate(std::span<std::uint8_t> out) {
  if (zlib_.avail_in == 0 && !Fill())
    throw RuntimeError(ErrorCode::Refused, name_, 0, "the compressed data ends too soon");
  zlib_.next_out = out.data();
  // zlib counts in uInt, so a larger buffer is filled over several rounds of the loop in Read.
  zlib_.avail_out =
      static_cast<uInt>(std::min<std::size_t>(out.size(), std::numeric_limits<uInt>::max()));
  const int result = inflate(&zlib_, Z_NO_FLUSH);
  const std::size_t made = static_cast<std::size_t>(zlib_.next_out - out.data());
  if (result == Z_STREAM_END) mode_ = Mode::BetweenMembers;
  if (result == Z_MEM_ERROR) throw std::bad_alloc();
  if (result == Z_DATA_ERROR || result == Z_NEED_DICT || result == Z_STREAM_ERROR) {
    throw RuntimeError(ErrorCode::Refused, name_, 0,
                       std::string("the compressed data is damaged (") +
                           (zlib_.msg != nullptr ? zlib_.msg : "no gzip data") + ")");
  }
  return made;
}

std::size_t GzipStream::Read(std::span<std::uint8_t> buffer) {
  if (mode_ == Mode::Unknown) {
    mode_ = MemberFollows() ? Mode::Member : Mode::Plain;
    if (mode_ == Mode::Member) {
      if (inflateInit2(&zlib_, kGzipWindow) != Z_OK) throw std::bad_alloc();
      inflating_ = true;
    }
  }
  std::size_t filled = 0;
  // Goes on over short reads and member ends, so a result shorter than the buffer means the end of
  // the stream. Data that fills the buffer exactly leaves the end, and with it the trailing count,
  // to the next call.
  while (filled < buffer.size()) {
    const std::span<std::uint8_t> rest = buffer.subspan(filled);
    switch (mode_) {
      case Mode::Plain: {
        if (zlib_.avail_in == 0 && !Fill()) return filled;
        const std::size_t taken = std::min<std::size_t>(zlib_.avail_in, rest.size());
        std::memcpy(rest.data(), zlib_.next_in, taken);
        zlib_.next_in += taken;
        zlib_.avail_in -= static_cast<uInt>(taken);
        filled += taken;
        break;
      }
      case Mode::Member:
        filled += Inflate(rest);
        break;
      case Mode::BetweenMembers:
        if (MemberFollows()) {
          // Readies the same state for a new header and leaves next_in and avail_in alone, so the
          // next member is read from where the last one stopped.
          inflateReset(&zlib_);
          mode_ = Mode::Member;
        } else {
          CountTheRest();
        }
        break;
      case Mode::Unknown:
      case Mode::Done:
        return filled;
    }
  }
  return filled;
}

}  // namespace veltrane::batch
