// SPDX-License-Identifier: MIT
#include "display/live_record_json.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <nlohmann/json.hpp>

#include "channels/layout/channel_layout.h"
#include "channels/limits/channel_alarms.h"
#include "platform/format/csv_field.h"
#include "platform/text/code_page_437.h"
#include "records/record_timestamp.h"

namespace veltrane::display {

// Turns a kept record into JSON text, and that text into CSV. LiveRecordJson joins the record's
// own readings with the shared channel copy and converts the rig's texts to UTF-8. LiveRecordCsv
// parses the finished JSON instead of reading the record, so both forms carry the same values. The
// ordered JSON type matters to both: it keeps the fields as inserted, where the plain type would
// sort them by name.
std::string RigTextUtf8(std::string_view cp437) {
  while (!cp437.empty() && (cp437.back() == ' ' || cp437.back() == '\0')) cp437.remove_suffix(1);
  std::string text;
  // Where char is signed, bytes from 128 up are negative; the cast restores the code 0 to 255.
  for (const char c : cp437) text += text::Utf8Of(static_cast<std::uint8_t>(c));
  return text;
}

namespace {

// A single as the shortest decimal that reads back to it (not its longer double expansion).
nlohmann::json Number(float value) {
  char digits[32];
  // Widened directly, 0.1F would be written as 0.10000000149011612; by way of the text "0.1" it
  // stays 0.1.
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  double shortest = 0.0;
  std::from_chars(digits, end, shortest);
  return shortest;  // NaN and infinities are written as null
}

nlohmann::json Limit(std::optional<double> limit) {
  return limit ? nlohmann::json(*limit) : nlohmann::json(nullptr);
}

// When the live view was told of the record: ISO 8601 in UTC, to the millisecond.
std::string ShownAt(double unix_seconds) {
  // Rounding down rather than towards zero keeps the fraction positive before 1970 too: -0.25
  // gives second -1 and 750 milliseconds.
  const auto whole = static_cast<std::time_t>(std::floor(unix_seconds));
  const int milliseconds = static_cast<int>((unix_seconds - static_cast<double>(whole)) * 1000);
  std::tm utc{};
  gmtime_r(&whole, &utc);
  char text[32];
  const std::size_t length = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
  char fraction[8];
  // The clamp keeps the fraction at three digits, so the text with its point, Z and closing zero
  // takes six of the eight bytes.
  std::snprintf(fraction, sizeof fraction, ".%03dZ", std::clamp(milliseconds, 0, 999));
  return std::string(text, length) + fraction;
}

}  // namespace

std::string LiveRecordJson(const LiveRecord& live) {
  // The channel copy must be set, as KeepLiveRecord does; a default LiveRecord holds a null
  // pointer here.
  const LiveChannels& names = *live.channels;
  nlohmann::ordered_json shown_channels = nlohmann::ordered_json::array();
  for (int channel = 0; channel < channels::kDisplayedChannelCount; ++channel) {
    const auto at = static_cast<std::size_t>(channel);
    const channels::limits::ChannelLimit& limit = names.limits[at];
    const float value = live.values[at];
    shown_channels.push_back({{"number", channel},
                              {"short_name", RigTextUtf8(names.short_names[at])},
                              {"long_name", RigTextUtf8(names.long_names[at])},
                              {"value", Number(value)},
                              {"unit", limit.unit},
                              {"low", Limit(limit.low)},
                              {"high", Limit(limit.high)},
                              {"alarm", channels::limits::OutsideLimits(limit, value)}});
  }
  const records::DataRecord& record = live.record;
  const nlohmann::ordered_json values = {
      {"record", live.number},
      {"timestamp", records::IsoTimestamp(record.date, record.time)},
      {"past_end", live.past_end},
      {"date", RigTextUtf8(record.date)},
      {"time", RigTextUtf8(record.time)},
      {"comment", RigTextUtf8(record.comment)},
      {"elapsed_seconds", record.ElapsedSeconds},
      {"gas", Number(record.GasValue)},
      {"channels", std::move(shown_channels)},
      {"joules_in", Number(live.joules_in)},
      {"joules_out", Number(live.joules_out)},
      {"joule_sum", Number(live.joule_sum)},
      {"data_file", RigTextUtf8(live.data_file)},
      {"constants_file", RigTextUtf8(names.constants_file)},
      {"rig", live.rig},
      {"shown_at", ShownAt(live.shown_at)},
  };
  // An indent of -1 writes everything on one line. With the replace handler, bytes that are not
  // valid UTF-8 become the replacement character instead of raising an error; the rig's name and
  // the units come in unconverted, so they depend on it.
  return values.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::string LiveRecordCsv(const std::string& json) {
  // Text that is not valid JSON raises the library's parse error here.
  const auto values = nlohmann::ordered_json::parse(json);
  std::string header;
  std::string row;
  // Header and row grow together in one call, so a name and its value stay in the same column.
  const auto add = [&](const std::string& name, const nlohmann::ordered_json& value) {
    if (!header.empty()) {
      header += ',';
      row += ',';
    }
    header += format::CsvField(name);
    // Strings are taken out of the JSON first, because dump would keep the JSON quotes and escapes
    // around them.
    row += format::CsvField(value.is_string() ? value.get<std::string>()
                            : value.is_null() ? std::string("nan")
                                              : value.dump());
  };
  for (const auto& [name, value] : values.items()) {
    // The channel list is spread into columns at its own place, between gas and joules_in.
    if (name != "channels") {
      add(name, value);
      continue;
    }
    for (const auto& channel : value) {
      const std::string short_name = channel["short_name"];
      // The number keeps columns apart when two channels share a short name or have none.
      const std::string column = "ch" + std::to_string(channel["number"].get<int>()) +
                                 (short_name.empty() ? "" : ":" + short_name);
      add(column, channel["value"]);
      add(column + " unit", channel["unit"]);
      // No limit is an empty field, not a number that is not one.
      add(column + " low", channel["low"].is_null() ? "" : channel["low"]);
      add(column + " high", channel["high"].is_null() ? "" : channel["high"]);
      // Written as a number, since dump would give true or false.
      add(column + " alarm", channel["alarm"].get<bool>() ? 1 : 0);
    }
  }
  return header.append(format::kCsvLineEnd).append(row).append(format::kCsvLineEnd);
}

}  // namespace veltrane::display
