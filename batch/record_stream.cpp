#include "batch/record_stream.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <limits>

#include "batch/command_input.h"
#include "platform/runtime/runtime_error.h"

namespace veltrane::app {

namespace {

constexpr std::int64_t kRecordsPerBlock = 256;
constexpr std::size_t kBlockLength = kRecordsPerBlock * records::kDataRecordLength;

// A record file creates a name that does not exist; a replay must not leave a file it was not
// given.
std::filesystem::path ExistingFile(const std::string& file_name) {
  std::filesystem::path path = ExistingInput(file_name);
  std::error_code error;
  if (std::filesystem::is_directory(path, error)) {
    throw runtime::RuntimeError(runtime::ErrorCode::FileNotFound, file_name);
  }
  return path;
}

std::int64_t BlockOf(std::int64_t record) { return (record - 1) / kRecordsPerBlock + 1; }

// The last record to read: the file's last, or sooner for a count; first - 1 for none.
std::int64_t LastRecord(std::int64_t in_file, std::int64_t from,
                        std::optional<std::int64_t> count) {
  const std::int64_t available = std::max<std::int64_t>(0, in_file - from + 1);
  return from - 1 + std::min(available, count.value_or(available));
}

// Fills `buffer` from standard input as far as it goes; the bytes read.
std::size_t ReadFully(std::span<std::uint8_t> buffer) {
  std::size_t filled = 0;
  while (filled < buffer.size()) {
    const ssize_t got = ::read(STDIN_FILENO, buffer.data() + filled, buffer.size() - filled);
    if (got == 0) break;
    if (got < 0) {
      if (errno == EINTR) continue;
      throw runtime::RuntimeError(runtime::ErrorCode::DeviceIoError,
                                  std::string(kStandardInputName));
    }
    filled += static_cast<std::size_t>(got);
  }
  return filled;
}

// The program reads a short last record with zeros, as stored files expect; a batch run says so,
// for a size that is no whole number of records often means a file of another kind.
void WarnOfAShortLastRecord(std::int64_t bytes, const std::string& file_name) {
  if (bytes % static_cast<std::int64_t>(records::kDataRecordLength) == 0) return;
  std::fprintf(stderr,
               "veltrane-data: warning: %s: %lld bytes is not a whole number of %zu-byte "
               "records; the last record is read with zeros\n",
               file_name.c_str(), static_cast<long long>(bytes), records::kDataRecordLength);
}

}  // namespace

std::int64_t DataFileRecordCount(const std::string& file_name) {
  return files::RecordFile(ExistingFile(file_name), file_name, records::kDataRecordLength)
      .RecordCount();
}

RecordStream::RecordStream(const std::string& file_name, std::int64_t from,
                           std::optional<std::int64_t> count)
    : first_(from), next_(from), buffer_(kBlockLength) {
  if (IsStandardStream(file_name)) {
    last_ = count ? from - 1 + *count : std::numeric_limits<std::int64_t>::max();
    return;
  }
  const std::filesystem::path path = ExistingFile(file_name);
  file_.emplace(path, file_name, kBlockLength);
  last_ = LastRecord(files::RecordFile(path, file_name, records::kDataRecordLength).RecordCount(),
                     from, count);
  WarnOfAShortLastRecord(file_->ByteSize(), file_name);
}

std::optional<std::span<const std::uint8_t, records::kDataRecordLength>> RecordStream::Next() {
  if (next_ > last_) return std::nullopt;
  const std::int64_t block = BlockOf(next_);
  if (block != block_number_) Load(block);
  if (next_ > last_) return std::nullopt;
  const auto at =
      static_cast<std::size_t>((next_ - 1) % kRecordsPerBlock) * records::kDataRecordLength;
  ++next_;
  return std::span<const std::uint8_t, records::kDataRecordLength>(buffer_.data() + at,
                                                                   records::kDataRecordLength);
}

void RecordStream::Load(std::int64_t block) {
  if (file_) {
    file_->Read(block, buffer_);  // bytes past the end of the file read as zero
  } else {
    ReadStandardInputBlock(block);
  }
  block_number_ = block;
}

void RecordStream::ReadStandardInputBlock(std::int64_t block) {
  // Blocks come in order; those before the first record are read and passed over.
  for (std::int64_t skipped = block_number_ + 1; skipped <= block; ++skipped) {
    const std::size_t got = ReadFully(buffer_);
    if (got == kBlockLength) continue;
    std::fill(buffer_.begin() + static_cast<std::ptrdiff_t>(got), buffer_.end(), 0);
    const auto records_read = static_cast<std::int64_t>((got + records::kDataRecordLength - 1) /
                                                        records::kDataRecordLength);
    last_ = std::min(last_, (skipped - 1) * kRecordsPerBlock + records_read);
    return;
  }
}

}  // namespace veltrane::app
