// The CSV of a replay: one row per record with its moment (an ISO 8601 timestamp, the date and the
// time), the run clock, the gas, the current value of each
// chosen display channel, the energies of the interval and channel 80; numbers as the shortest
// decimal that reads back to the same single. Rows are gathered in a large buffer and handed on
// in big writes. A converter channel takes few distinct values (its counts move by a few steps
// from scan to scan), so each column remembers the texts of its recent values and formats only
// the values it has not seen lately.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/data_tool/command_output.h"
#include "channels/channel_table.h"
#include "channels/value_history.h"

namespace veltrane::app {

// What one row shows of the state after a record.
struct ReplayRow {
  std::int64_t record = 0;
  std::string_view date;  // the record's date and time fields as they are
  std::string_view time;
  std::int32_t elapsed_seconds = 0;
  float gas = 0.0F;
  const channels::ValueHistory* history = nullptr;  // slot 0 of each chosen channel
  float joules_in = 0.0F;
  float joules_out = 0.0F;
  float channel80 = 0.0F;
};

// "record,timestamp,date,time,elapsed_seconds,gas,chN...,joules_in,joules_out,ch80" and the line
// end. With a table the channel columns (ch80 included) are headed "chN:SHORTNAME", CSV-quoted as
// needed; a channel without a short name keeps "chN". The timestamp is empty where the record's
// date or time is not a real one; those fields are then written as the dump writes them.
std::string ReplayCsvHeader(const std::vector<int>& chosen, const channels::ChannelTable* names);

class ReplayCsv {
 public:
  // Writes the header at once; `chosen` are the display channels of the columns, ascending.
  ReplayCsv(CommandOutput& out, std::vector<int> chosen, const channels::ChannelTable* names);

  void Row(const ReplayRow& row);
  // Hands on what is buffered and finishes the output.
  void Finish();

 private:
  // A column's recent texts, by a hash of the single's bits. Every entry holds a true text: all
  // start as 0's.
  struct RememberedText {
    std::uint32_t bits = 0;
    std::uint8_t length = 1;
    std::array<char, 15> text = {'0'};
  };
  static constexpr unsigned kRememberedHashBits = 8;
  static constexpr std::size_t kRememberedPerColumn = std::size_t{1} << kRememberedHashBits;

  // The number and a comma.
  void Field(std::int64_t value);
  // The timestamp, date and time fields, each with its comma.
  void Moment(std::string_view date, std::string_view time);
  void Text(std::string_view text);
  void Field(float value, std::size_t column);
  void Flush();

  CommandOutput& out_;
  std::vector<int> chosen_;
  std::vector<RememberedText> remembered_;  // kRememberedPerColumn for each column of singles
  std::vector<char> buffer_;
  std::size_t used_ = 0;
};

}  // namespace veltrane::app
