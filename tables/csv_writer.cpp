// SPDX-License-Identifier: MIT
#include "tables/csv_writer.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>

#include "platform/format/csv_field.h"
#include "platform/format/number_text.h"

namespace veltrane::tables {

namespace {

// Rows go on to the output once this much has gathered: large writes, a buffer that stays in cache.
constexpr std::size_t kHandOnBytes = std::size_t{1} << 20U;
constexpr std::size_t kIntegerRoom = 20;   // "-9223372036854775808"
constexpr std::size_t kStartBytes = 4096;  // a buffer of its own rows grows from here

// "00".."99": two digits at a time.
constexpr std::array<char, 200> kDigitPairs = [] {
  std::array<char, 200> pairs{};
  for (std::size_t n = 0; n < 100; ++n) {
    pairs[2 * n] = static_cast<char>('0' + n / 10);
    pairs[2 * n + 1] = static_cast<char>('0' + n % 10);
  }
  return pairs;
}();

std::size_t DigitCount(std::uint64_t value) {
  std::size_t digits = 1;
  for (std::uint64_t bound = 10; value >= bound && digits < 20; bound *= 10) {
    ++digits;
    if (bound > UINT64_MAX / 10) break;
  }
  return digits;
}

// The decimal digits of `value`, as std::to_chars writes them; returns the end.
char* PrintDecimal(char* at, std::int64_t value) {
  std::uint64_t magnitude = static_cast<std::uint64_t>(value);
  if (value < 0) {
    *at++ = '-';
    magnitude = ~magnitude + 1;
  }
  char* const end = at + DigitCount(magnitude);
  char* digit = end;
  while (magnitude >= 100) {
    digit -= 2;
    std::memcpy(digit, &kDigitPairs[2 * (magnitude % 100)], 2);
    magnitude /= 100;
  }
  if (magnitude >= 10) {
    digit -= 2;
    std::memcpy(digit, &kDigitPairs[2 * magnitude], 2);
  } else {
    *--digit = static_cast<char>('0' + magnitude);
  }
  return end;
}

}  // namespace

CsvWriter::CsvWriter(batch::CommandOutput& out)
    : out_(&out), buffer_(kHandOnBytes + kHandOnBytes / 4) {}

CsvWriter::CsvWriter() : buffer_(kStartBytes) {}

void CsvWriter::Integer(std::int64_t value) {
  char* const at = Room(kIntegerRoom);
  Wrote(PrintDecimal(at, value));
}

void CsvWriter::Single(float value) {
  Wrote(format::WriteShortestText(value, Room(format::kShortestTextRoom)));
}

void CsvWriter::Text(std::string_view text) {
  Wrote(format::WriteCsvField(text, Room(format::CsvFieldRoom(text.size()))));
}

// The last field's comma becomes the line end; a row of no fields is just the line end.
void CsvWriter::EndRow() {
  if (used_ == row_start_) {
    std::memcpy(Room(kCsvLineEnd.size()), kCsvLineEnd.data(), kCsvLineEnd.size());
    used_ += kCsvLineEnd.size();
  } else {
    Room(1);
    buffer_[used_ - 1] = kCsvLineEnd[0];
    buffer_[used_++] = kCsvLineEnd[1];
  }
  row_start_ = used_;
  if (out_ != nullptr && used_ >= kHandOnBytes) Flush();
}

void CsvWriter::Finish() {
  Flush();
  out_->Finish();
}

// Bigger for a long field, or for a block of rows kept whole.
void CsvWriter::Grow(std::size_t bytes) {
  buffer_.resize(std::max(2 * buffer_.size(), used_ + bytes));
}

// Called at the end of a row, so only whole rows go on.
void CsvWriter::Flush() {
  out_->Write(Buffered());
  Clear();
}

std::string CsvRow(const std::vector<std::string>& fields) {
  CsvWriter row;
  for (const std::string& field : fields) row.Text(field);
  row.EndRow();
  return std::string(row.Buffered());
}

}  // namespace veltrane::tables
