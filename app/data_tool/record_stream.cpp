#include "app/data_tool/record_stream.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "platform/runtime/runtime_error.h"

namespace veltrane::app {

namespace {

constexpr std::int64_t kRecordsPerBlock = 256;
constexpr std::size_t kBlockLength = kRecordsPerBlock * records::kDataRecordLength;

// A record file creates a name that does not exist; a replay must not leave a file it was not
// given.
std::filesystem::path ExistingFile(const std::string& file_name) {
  std::error_code error;
  if (!std::filesystem::exists(file_name, error) ||
      std::filesystem::is_directory(file_name, error)) {
    throw runtime::RuntimeError(runtime::ErrorCode::FileNotFound, file_name);
  }
  return file_name;
}

std::int64_t BlockOf(std::int64_t record) { return (record - 1) / kRecordsPerBlock + 1; }

// The last record to read: the file's last, or sooner for a count; first - 1 for none.
std::int64_t LastRecord(std::int64_t in_file, std::int64_t from,
                        std::optional<std::int64_t> count) {
  const std::int64_t available = std::max<std::int64_t>(0, in_file - from + 1);
  return from - 1 + std::min(available, count.value_or(available));
}

}  // namespace

std::int64_t DataFileRecordCount(const std::string& file_name) {
  return files::RecordFile(ExistingFile(file_name), file_name, records::kDataRecordLength)
      .RecordCount();
}

RecordStream::RecordStream(const std::string& file_name, std::int64_t from,
                           std::optional<std::int64_t> count)
    : file_(ExistingFile(file_name), file_name, kBlockLength),
      first_(from),
      last_(LastRecord(DataFileRecordCount(file_name), from, count)),
      next_(from),
      buffer_(kBlockLength) {
  // The program reads a short last record with zeros, as stored files expect; a batch run says so,
  // for a size that is no whole number of records often means a file of another kind.
  if (const std::int64_t bytes = file_.ByteSize(); bytes % records::kDataRecordLength != 0) {
    std::fprintf(stderr,
                 "veltrane-data: warning: %s: %lld bytes is not a whole number of %zu-byte "
                 "records; the last record is read with zeros\n",
                 file_name.c_str(), static_cast<long long>(bytes), records::kDataRecordLength);
  }
}

std::optional<std::span<const std::uint8_t, records::kDataRecordLength>> RecordStream::Next() {
  if (next_ > last_) return std::nullopt;
  const std::int64_t block = BlockOf(next_);
  if (block != block_number_) {
    file_.Read(block, buffer_);  // bytes past the end of the file read as zero
    block_number_ = block;
  }
  const auto at =
      static_cast<std::size_t>((next_ - 1) % kRecordsPerBlock) * records::kDataRecordLength;
  ++next_;
  return std::span<const std::uint8_t, records::kDataRecordLength>(buffer_.data() + at,
                                                                   records::kDataRecordLength);
}

}  // namespace veltrane::app
