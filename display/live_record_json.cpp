#include "display/live_record_json.h"

#include <charconv>
#include <nlohmann/json.hpp>

#include "channels/layout/channel_layout.h"
#include "platform/text/code_page_437.h"
#include "records/record_timestamp.h"

namespace veltrane::display {

namespace {

std::string Utf8Of(std::string_view cp437) {
  while (!cp437.empty() && (cp437.back() == ' ' || cp437.back() == '\0')) cp437.remove_suffix(1);
  std::string text;
  for (const char c : cp437) text += screen::Utf8Of(static_cast<std::uint8_t>(c));
  return text;
}

// A single as the shortest decimal that reads back to it (not its longer double expansion).
nlohmann::json Number(float value) {
  char digits[32];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  double shortest = 0.0;
  std::from_chars(digits, end, shortest);
  return shortest;  // NaN and infinities are written as null
}

}  // namespace

std::string LiveRecordJson(const records::DataRecord& record, const settings::RunSettings& settings,
                           const channels::ChannelConfiguration& channels,
                           const records::ScanState& scan) {
  nlohmann::ordered_json shown_channels = nlohmann::ordered_json::array();
  for (int channel = 0; channel < channels::kDisplayedChannelCount; ++channel) {
    const channels::ChannelRecord& row = channels.Table[channel];
    shown_channels.push_back({{"number", channel},
                              {"short_name", Utf8Of(row.ShortSymbolName)},
                              {"long_name", Utf8Of(row.LongSymbolName)},
                              {"value", Number(channels.History.At(channel, 0))}});
  }
  const nlohmann::ordered_json values = {
      {"record", settings.RecordNumber - 1},
      {"timestamp", records::IsoTimestamp(record.Date, record.Time)},
      {"date", Utf8Of(record.Date)},
      {"time", Utf8Of(record.Time)},
      {"comment", Utf8Of(record.Comment)},
      {"elapsed_seconds", record.ElapsedSeconds},
      {"gas", Number(record.GasValue)},
      {"channels", std::move(shown_channels)},
      {"joules_in", Number(scan.JoulesIn)},
      {"joules_out", Number(scan.JoulesOut)},
      {"joule_sum", Number(channels.History.At(channels::kJouleSumChannel, 0))},
      {"data_file", Utf8Of(settings.DataFileName)},
      {"constants_file", Utf8Of(channels.ConstantsFileName)},
  };
  return values.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace veltrane::display
