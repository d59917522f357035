#include "app/data_tool/replay_csv.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string_view>

#include "app/data_tool/cp437_text.h"
#include "app/data_tool/csv.h"
#include "app/data_tool/record_timestamp.h"

namespace veltrane::app {

namespace {

constexpr std::size_t kBufferBytes = std::size_t{1} << 20U;
// More than the longest row: 76 singles of at most 15 characters (each copied whole), two
// integers, the timestamp, a date and a time of up to 18 bytes of three UTF-8 bytes each, quoted,
// the commas.
constexpr std::size_t kRowRoom = 2048;
constexpr std::size_t kSingleColumnsBesideChannels = 4;  // gas, joules_in, joules_out, ch80

// The shortest text of a single; a NaN is "nan" whatever its sign bit, as the other CSVs write it.
template <std::size_t Room>
std::size_t PrintSingle(float value, std::array<char, Room>& text) {
  if (std::isnan(value)) {
    std::memcpy(text.data(), "nan", 3);
    return 3;
  }
  return static_cast<std::size_t>(std::to_chars(text.data(), text.data() + Room, value).ptr -
                                  text.data());
}

std::string ChannelHeading(int channel, const channels::ChannelTable* names) {
  std::string heading = "ch" + std::to_string(channel);
  if (names != nullptr && !(*names)[channel].ShortSymbolName.empty()) {
    heading += ":" + Utf8OfCp437((*names)[channel].ShortSymbolName);
  }
  return heading;
}

}  // namespace

std::string ReplayCsvHeader(const std::vector<int>& chosen, const channels::ChannelTable* names) {
  std::vector<std::string> fields = {"record", "timestamp",       "date",
                                     "time",   "elapsed_seconds", "gas"};
  for (const int channel : chosen) fields.push_back(ChannelHeading(channel, names));
  fields.insert(fields.end(), {"joules_in", "joules_out", ChannelHeading(80, names)});
  return CsvRow(fields);
}

ReplayCsv::ReplayCsv(CommandOutput& out, std::vector<int> chosen,
                     const channels::ChannelTable* names)
    : out_(out),
      chosen_(std::move(chosen)),
      remembered_((chosen_.size() + kSingleColumnsBesideChannels) * kRememberedPerColumn),
      buffer_(kBufferBytes) {
  out_.Write(ReplayCsvHeader(chosen_, names));
}

void ReplayCsv::Row(const ReplayRow& row) {
  if (buffer_.size() - used_ < kRowRoom) Flush();
  Field(row.record);
  Moment(row.date, row.time);
  Field(std::int64_t{row.elapsed_seconds});
  std::size_t column = 0;
  Field(row.gas, column++);
  for (const int channel : chosen_) Field(row.history->At(channel, 0), column++);
  Field(row.joules_in, column++);
  Field(row.joules_out, column++);
  Field(row.channel80, column);
  // The last field's comma becomes the line end.
  buffer_[used_ - 1] = kCsvLineEnd[0];
  buffer_[used_++] = kCsvLineEnd[1];
}

void ReplayCsv::Finish() {
  Flush();
  out_.Finish();
}

void ReplayCsv::Field(std::int64_t value) {
  char* const at = buffer_.data() + used_;
  char* const end = std::to_chars(at, buffer_.data() + buffer_.size(), value).ptr;
  *end = ',';
  used_ += static_cast<std::size_t>(end - at) + 1;
}

void ReplayCsv::Moment(std::string_view date, std::string_view time) {
  char* const at = buffer_.data() + used_;
  if (!WriteIsoTimestamp(date, time, at)) {
    buffer_[used_++] = ',';
    Text(CsvField(Utf8OfField(date)));
    Text(CsvField(Utf8OfField(time)));
    return;
  }
  // A real date and time are plain digits: they go out as they are.
  at[kIsoTimestampLength] = ',';
  used_ += kIsoTimestampLength + 1;
  Text(date);
  Text(time);
}

void ReplayCsv::Text(std::string_view text) {
  std::memcpy(buffer_.data() + used_, text.data(), text.size());
  used_ += text.size();
  buffer_[used_++] = ',';
}

void ReplayCsv::Field(float value, std::size_t column) {
  const auto bits = std::bit_cast<std::uint32_t>(value);
  const std::size_t slot = (bits * 0x9E3779B1U) >> (32U - kRememberedHashBits);
  RememberedText& remembered = remembered_[column * kRememberedPerColumn + slot];
  if (remembered.bits != bits) {
    remembered.bits = bits;
    remembered.length = static_cast<std::uint8_t>(PrintSingle(value, remembered.text));
  }
  std::memcpy(buffer_.data() + used_, remembered.text.data(), remembered.text.size());
  used_ += remembered.length;
  buffer_[used_++] = ',';
}

void ReplayCsv::Flush() {
  out_.Write(std::string_view(buffer_.data(), used_));
  used_ = 0;
}

}  // namespace veltrane::app
