// SPDX-License-Identifier: MIT
// A stream read in order that is gzip or plain: gzip members one after the other are read as one,
// anything else as it is. What follows the last member that is no member is counted, not read.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace veltrane::batch {

class GzipStream {
 public:
  // Takes `fd`, which it closes; `name` is the input as messages name it.
  GzipStream(int fd, std::string name);
  ~GzipStream();
  GzipStream(const GzipStream&) = delete;
  GzipStream& operator=(const GzipStream&) = delete;

  // Fills `buffer` as far as the stream goes; the bytes read. Raises RuntimeError carrying the
  // name: Device I/O error for a failed read, Refused for compressed data that is damaged or cut
  // short.
  std::size_t Read(std::span<std::uint8_t> buffer);

  // Whether the stream is gzip (known after the first Read).
  bool Compressed() const { return mode_ != Mode::Plain; }
  // The bytes after the last member that are no gzip member (known at the end).
  std::int64_t TrailingBytes() const { return trailing_; }

 private:
  enum class Mode { Unknown, Plain, Member, BetweenMembers, Done };

  bool Fill();
  bool MemberFollows();
  void CountTheRest();
  std::size_t Inflate(std::span<std::uint8_t> out);

  int fd_;
  std::string name_;
  std::vector<std::uint8_t> input_;
  z_stream zlib_{};
  bool inflating_ = false;
  Mode mode_ = Mode::Unknown;
  std::int64_t trailing_ = 0;
};

}  // namespace veltrane::batch
