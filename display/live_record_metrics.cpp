// SPDX-License-Identifier: MIT
#include "display/live_record_metrics.h"

#include <charconv>
#include <cmath>

#include "channels/layout/channel_layout.h"
#include "channels/limits/channel_alarms.h"
#include "display/live_record_json.h"

namespace veltrane::display {

namespace {

// A number as the exposition format has it: the shortest decimal, NaN, +Inf, -Inf.
template <typename Number>
std::string SampleValue(Number value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "+Inf" : "-Inf";
  char digits[32];
  return std::string(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

class Exposition {
 public:
  void Family(std::string_view name, std::string_view type, std::string_view help) {
    text_.append("# HELP ").append(name).append(" ").append(help).append("\n");
    text_.append("# TYPE ").append(name).append(" ").append(type).append("\n");
  }
  template <typename Number>
  void Sample(std::string_view name, std::string_view labels, Number value) {
    text_.append(name);
    if (!labels.empty()) text_.append("{").append(labels).append("}");
    text_.append(" ").append(SampleValue(value)).append("\n");
  }
  std::string Text() && { return std::move(text_); }

 private:
  std::string text_;
};

std::string ChannelLabels(const channels::ChannelConfiguration& channels, int channel) {
  return "channel=\"" + std::to_string(channel) + "\",short_name=\"" +
         EscapedLabelValue(RigTextUtf8(channels.table[channel].ShortSymbolName)) + "\",unit=\"" +
         EscapedLabelValue(channels.limits[channel].unit) + "\"";
}

void ChannelFamilies(Exposition& out, const channels::ChannelConfiguration& channels) {
  std::string labels[channels::kDisplayedChannelCount];
  for (int channel = 0; channel < channels::kDisplayedChannelCount; ++channel) {
    labels[channel] = ChannelLabels(channels, channel);
  }
  const auto value = [&](int channel) { return channels.history.At(channel, 0); };
  const auto& limits = channels.limits;
  out.Family("veltrane_channel_value", "gauge", "The value a display channel shows.");
  for (int channel = 0; channel < channels::kDisplayedChannelCount; ++channel) {
    out.Sample("veltrane_channel_value", labels[channel], value(channel));
  }
  out.Family("veltrane_channel_low_limit", "gauge", "A display channel's low alarm limit.");
  for (int channel = 0; channel < channels::kDisplayedChannelCount; ++channel) {
    if (limits[channel].low)
      out.Sample("veltrane_channel_low_limit", labels[channel], *limits[channel].low);
  }
  out.Family("veltrane_channel_high_limit", "gauge", "A display channel's high alarm limit.");
  for (int channel = 0; channel < channels::kDisplayedChannelCount; ++channel) {
    if (limits[channel].high)
      out.Sample("veltrane_channel_high_limit", labels[channel], *limits[channel].high);
  }
  out.Family("veltrane_channel_alarm", "gauge",
             "1 while a display channel with limits is outside them, 0 within.");
  for (int channel = 0; channel < channels::kDisplayedChannelCount; ++channel) {
    if (!limits[channel].HasLimit()) continue;
    out.Sample("veltrane_channel_alarm", labels[channel],
               channels::limits::OutsideLimits(limits[channel], value(channel)) ? 1 : 0);
  }
}

}  // namespace

std::string EscapedLabelValue(std::string_view value) {
  std::string text;
  text.reserve(value.size());
  for (const char c : value) {
    if (c == '\\' || c == '"') {
      text += '\\';
      text += c;
    } else if (c == '\n') {
      text += "\\n";
    } else {
      text += c;
    }
  }
  return text;
}

std::string LiveRecordMetrics(const records::DataRecord& record,
                              const settings::RunSettings& settings,
                              const channels::ChannelConfiguration& channels,
                              const records::ScanState& scan, std::uint64_t records_shown) {
  Exposition out;
  ChannelFamilies(out, channels);
  out.Family("veltrane_joules_in", "gauge", "Joules put in over the last display interval.");
  out.Sample("veltrane_joules_in", "", scan.JoulesIn);
  out.Family("veltrane_joules_out", "gauge", "Joules taken out over the last display interval.");
  out.Sample("veltrane_joules_out", "", scan.JoulesOut);
  out.Family("veltrane_joule_sum", "gauge", "The joule sum of the run.");
  out.Sample("veltrane_joule_sum", "", channels.history.At(channels::kJouleSumChannel, 0));
  out.Family("veltrane_gas", "gauge", "The record's gas reading.");
  out.Sample("veltrane_gas", "", record.GasValue);
  out.Family("veltrane_record", "gauge", "The number of the record shown in its data file.");
  out.Sample("veltrane_record", "", settings.RecordNumber - 1);
  out.Family("veltrane_elapsed_seconds", "gauge", "The run clock of the record shown.");
  out.Sample("veltrane_elapsed_seconds", "", record.ElapsedSeconds);
  out.Family("veltrane_records_shown_total", "counter", "Records shown since the program started.");
  out.Sample("veltrane_records_shown_total", "", records_shown);
  out.Family("veltrane_run_info", "gauge", "The data file and constants file of the run shown.");
  out.Sample("veltrane_run_info",
             "data_file=\"" + EscapedLabelValue(RigTextUtf8(settings.DataFileName)) +
                 "\",constants_file=\"" +
                 EscapedLabelValue(RigTextUtf8(channels.ConstantsFileName)) + "\"",
             1);
  return std::move(out).Text();
}

}  // namespace veltrane::display
