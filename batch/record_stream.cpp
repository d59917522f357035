// SPDX-License-Identifier: MIT
// A file is read at any place by blocks; a stream (standard input, a compressed file) in order,
// gzip or plain.
#include "batch/record_stream.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <limits>
#include <string_view>

#include "batch/command_input.h"
#include "batch/gzip_stream.h"
#include "batch/message_line.h"
#include "platform/runtime/runtime_error.h"

namespace veltrane::batch {

namespace {

using runtime::ErrorCode;
using runtime::RuntimeError;

constexpr std::int64_t kRecordsPerBlock = 256;
constexpr std::size_t kBlockLength = kRecordsPerBlock * records::kDataRecordLength;
constexpr auto kRecordLength = static_cast<std::int64_t>(records::kDataRecordLength);

// A record file creates a name that does not exist; a replay must not leave a file it was not
// given.
std::filesystem::path ExistingFile(const std::string& file_name) {
  std::filesystem::path path = ExistingInput(file_name);
  std::error_code error;
  if (std::filesystem::is_directory(path, error)) {
    throw RuntimeError(ErrorCode::FileNotFound, file_name, 0, "is a directory");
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

bool IsGzip(std::span<const std::uint8_t> start) {
  return start.size() >= 2 && start[0] == 0x1F && start[1] == 0x8B;
}

}  // namespace

RecordStream::RecordStream(const std::string& file_name, const RecordSelection& selection,
                           Damage damage)
    : name_(InputName(file_name)),
      selection_(selection),
      damage_(damage),
      first_(selection.from),
      next_(selection.from),
      buffer_(kBlockLength) {
  last_ = selection.count ? selection.from - 1 + *selection.count
                          : std::numeric_limits<std::int64_t>::max();
  if (IsStandardStream(file_name)) {
    const int fd = ::dup(STDIN_FILENO);
    if (fd < 0) throw RuntimeError(ErrorCode::DeviceIoError, name_);
    stream_ = std::make_unique<GzipStream>(fd, name_);
    return;
  }
  const std::filesystem::path path = ExistingFile(file_name);
  file_.emplace(path, file_name, kBlockLength);
  file_->Read(1, buffer_);
  if (IsGzip(buffer_)) {
    file_.reset();
    compressed_ = true;
    if (damage_ == Damage::Refuse) {
      throw RuntimeError(ErrorCode::Refused, name_, 0,
                         "the file is gzip-compressed, not a data file as the program writes");
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw RuntimeError(ErrorCode::DeviceIoError, name_);
    stream_ = std::make_unique<GzipStream>(fd, name_);
    return;
  }
  block_number_ = 1;
  total_bytes_ = file_->ByteSize();
  last_ = LastRecord(InputRecords(), selection.from, selection.count);
  Judge();
  if (damage_ == Damage::Refuse) RefuseUndatedFile();
}

// A file read at any place is judged before its first record is handed on, so that nothing is
// written of one refused; a stream when its end is reached (see Next).
void RecordStream::RefuseUndatedFile() {
  for (std::int64_t number = first_; number <= last_ && !read_dated_; ++number) {
    const std::int64_t block = BlockOf(number);
    if (block != block_number_) Load(block);
    JudgeDates(std::span<const std::uint8_t, records::kDataRecordLength>(
        buffer_.data() +
            static_cast<std::size_t>((number - 1) % kRecordsPerBlock) * records::kDataRecordLength,
        records::kDataRecordLength));
  }
  RefuseIfUndated();
}

void RecordStream::RefuseIfUndated() const {
  if (read_any_ && !read_dated_) {
    throw RuntimeError(ErrorCode::Refused, name_, 0,
                       "no record has a real date and time: not a data file as the program "
                       "writes");
  }
}

RecordStream::~RecordStream() = default;

std::int64_t RecordStream::InputRecords() const {
  return (total_bytes_ + kRecordLength - 1) / kRecordLength;
}

void RecordStream::Judge() {
  if (damage_ == Damage::Quiet) return;
  std::string damage;
  if (total_bytes_ == 0) {
    damage = "holds no records";
  } else if (PartialBytes() != 0) {
    damage = std::to_string(total_bytes_) + " bytes is not a whole number of " +
             std::to_string(records::kDataRecordLength) + "-byte records";
  } else {
    return;
  }
  if (damage_ == Damage::Refuse) throw RuntimeError(ErrorCode::Refused, name_, 0, damage);
  // The program reads a short last record with zeros, as stored files expect; a batch run says so,
  // for a size that is no whole number of records often means a file of another kind.
  PrintWarning(name_ + ": " + damage +
               (total_bytes_ == 0 ? "" : "; the last record is read with zeros"));
}

namespace {

std::optional<records::CivilSeconds> MomentOf(
    std::span<const std::uint8_t, records::kDataRecordLength> bytes) {
  const auto text = [&](std::size_t at, std::size_t length) {
    return std::string_view(reinterpret_cast<const char*>(bytes.data() + at), length);
  };
  return records::RecordMoment(text(0, records::kDateLength),
                               text(records::kDateLength, records::kTimeLength));
}

}  // namespace

bool RecordStream::Selected(std::span<const std::uint8_t, records::kDataRecordLength> bytes) const {
  if (!selection_.since && !selection_.until) return true;
  const std::optional<records::CivilSeconds> moment = MomentOf(bytes);
  if (!moment) return false;
  return (!selection_.since || *moment >= *selection_.since) &&
         (!selection_.until || *moment <= *selection_.until);
}

std::optional<StreamRecord> RecordStream::Next() {
  while (next_ <= last_) {
    const std::int64_t block = BlockOf(next_);
    if (block != block_number_) Load(block);
    if (next_ > last_) break;
    const auto at =
        static_cast<std::size_t>((next_ - 1) % kRecordsPerBlock) * records::kDataRecordLength;
    const std::span<const std::uint8_t, records::kDataRecordLength> bytes(
        buffer_.data() + at, records::kDataRecordLength);
    const std::int64_t number = next_++;
    if (damage_ == Damage::Refuse) JudgeDates(bytes);
    if (Selected(bytes)) {
      handed_any_ = true;
      return StreamRecord{number, bytes};
    }
  }
  if (damage_ == Damage::Refuse) RefuseIfUndated();
  if (!ended_ && !handed_any_ && damage_ != Damage::Quiet) TellNoneSelected();
  ended_ = true;
  return std::nullopt;
}

// A selection that leaves nothing is most often a mistake on the command line: said, not failed.
void RecordStream::TellNoneSelected() const {
  const std::int64_t records = InputRecords();
  if (records == 0 || (selection_.count && *selection_.count == 0)) return;
  std::string why;
  if (selection_.since && selection_.until && *selection_.since > *selection_.until) {
    why = "--since is after --until";
  } else if (selection_.from > records) {
    why = "--from " + std::to_string(selection_.from) + " is past the last record (" +
          std::to_string(records) + ")";
  } else if (selection_.since || selection_.until) {
    why = "no record of the range is dated within --since and --until";
  } else {
    return;
  }
  PrintWarning(name_ + ": no record was selected: " + why);
}

// The records are looked at only until one is dated.
void RecordStream::JudgeDates(std::span<const std::uint8_t, records::kDataRecordLength> bytes) {
  read_any_ = true;
  if (!read_dated_) read_dated_ = MomentOf(bytes).has_value();
}

void RecordStream::Load(std::int64_t block) {
  if (file_) {
    file_->Read(block, buffer_);  // bytes past the end of the file read as zero
  } else {
    ReadStreamBlock(block);
  }
  block_number_ = block;
}

void RecordStream::ReadStreamBlock(std::int64_t block) {
  // Blocks come in order; those before the first record are read and passed over.
  for (std::int64_t skipped = block_number_ + 1; skipped <= block; ++skipped) {
    const std::size_t got = stream_->Read(buffer_);
    if (skipped == 1) {
      compressed_ = stream_->Compressed();
      if (compressed_ && damage_ == Damage::Refuse) {
        throw RuntimeError(ErrorCode::Refused, name_, 0,
                           "the input is gzip-compressed, not a data file as the program writes");
      }
    }
    total_bytes_ += static_cast<std::int64_t>(got);
    if (got == kBlockLength) continue;
    std::fill(buffer_.begin() + static_cast<std::ptrdiff_t>(got), buffer_.end(), 0);
    last_ = std::min(last_, InputRecords());
    Judge();
    if (stream_->TrailingBytes() > 0) {
      PrintWarning(name_ + ": " + std::to_string(stream_->TrailingBytes()) +
                   " bytes after the compressed data are no gzip data and are not read");
    }
    return;
  }
}

}  // namespace veltrane::batch
