// SPDX-License-Identifier: MIT
#include "display/live_record_metrics.h"

#include <charconv>
#include <cmath>
#include <string>
#include <type_traits>

#include "channels/layout/channel_layout.h"
#include "channels/limits/channel_alarms.h"
#include "display/live_record_json.h"

namespace veltrane::display {

namespace {

// A number as the exposition format has it: the shortest decimal, NaN, +Inf, -Inf.
template <typename Number>
std::string SampleValue(Number value) {
  // Integers skip these tests. For floating values they must come first, because to_chars would
  // write "nan" and "inf", not the spellings the format wants.
  if constexpr (std::is_floating_point_v<Number>) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "+Inf" : "-Inf";
  }
  char digits[32];
  // to_chars adds no closing zero, so the returned end sets the length. The 32 bytes hold the
  // longest shortest-form double (24 characters) and a 64-bit integer (20).
  return std::string(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

// Builds the exposition text strictly in call order. The format wants a family's samples together
// under its HELP and TYPE lines, so call Family first, then its samples, before starting another
// family.
class Exposition {
 public:
  explicit Exposition(std::string rig) : rig_(std::move(rig)) {}

  // The help text goes in unescaped, so it must hold no backslash or line feed.
  void Family(std::string_view name, std::string_view type, std::string_view help) {
    text_.append("# HELP ").append(name).append(" ").append(help).append("\n");
    text_.append("# TYPE ").append(name).append(" ").append(type).append("\n");
  }
  // The labels must arrive already escaped and without braces. With rig="A" and channel="5", a
  // value of 21.5 gives name{rig="A",channel="5"} 21.5.
  template <typename Number>
  void Sample(std::string_view name, std::string_view labels, Number value) {
    text_.append(name).append("{").append(rig_);
    if (!labels.empty()) text_.append(",").append(labels);
    text_.append("} ").append(SampleValue(value)).append("\n");
  }
  template <typename Number>
  void Gauge(std::string_view name, std::string_view help, Number value) {
    Family(name, "gauge", help);
    Sample(name, "", value);
  }
  // Moves the text out, so it can be called only on an object that is being given up.
  std::string Text() && { return std::move(text_); }

 private:
  // The complete label pair as RigLabel makes it, not the bare name.
  std::string rig_;
  std::string text_;
};

// Names are converted to UTF-8 before escaping. The same label set goes on a channel's value,
// limits and alarm, so that queries can match these series with each other.
std::string ChannelLabels(const LiveChannels& channels, int channel) {
  const auto at = static_cast<std::size_t>(channel);
  return "channel=\"" + std::to_string(channel) + "\",short_name=\"" +
         EscapedLabelValue(RigTextUtf8(channels.short_names[at])) + "\",unit=\"" +
         EscapedLabelValue(channels.limits[at].unit) + "\"";
}

void ChannelFamilies(Exposition& out, const LiveRecord& live) {
  const LiveChannels& channels = *live.channels;
  // Made once, as up to four families use each channel's labels.
  std::string labels[channels::kDisplayedChannelCount];
  for (int channel = 0; channel < channels::kDisplayedChannelCount; ++channel) {
    labels[channel] = ChannelLabels(channels, channel);
  }
  const auto value = [&](int channel) { return live.values[static_cast<std::size_t>(channel)]; };
  const auto limit = [&](int channel) -> const channels::limits::ChannelLimit& {
    return channels.limits[static_cast<std::size_t>(channel)];
  };
  // The zeros of a record past the end would look like real readings, so the whole family is left
  // out.
  if (!live.past_end) {
    out.Family("veltrane_channel_value", "gauge", "The value a display channel shows.");
    for (int channel = 0; channel < channels::kDisplayedChannelCount; ++channel) {
      out.Sample("veltrane_channel_value", labels[channel], value(channel));
    }
  }
  // Limits come from the constants and not from the record, so they are written past the end as
  // well. A channel with just a low limit appears here and not among the high ones.
  out.Family("veltrane_channel_low_limit", "gauge", "A display channel's low alarm limit.");
  for (int channel = 0; channel < channels::kDisplayedChannelCount; ++channel) {
    if (limit(channel).low)
      out.Sample("veltrane_channel_low_limit", labels[channel], *limit(channel).low);
  }
  out.Family("veltrane_channel_high_limit", "gauge", "A display channel's high alarm limit.");
  for (int channel = 0; channel < channels::kDisplayedChannelCount; ++channel) {
    if (limit(channel).high)
      out.Sample("veltrane_channel_high_limit", labels[channel], *limit(channel).high);
  }
  // An alarm is judged from the values, and past the end those are zeros.
  if (live.past_end) return;
  out.Family("veltrane_channel_alarm", "gauge",
             "1 while a display channel with limits is outside them, 0 within.");
  for (int channel = 0; channel < channels::kDisplayedChannelCount; ++channel) {
    // No series at all, so that 0 means a channel was checked and found within its limits.
    if (!limit(channel).HasLimit()) continue;
    out.Sample("veltrane_channel_alarm", labels[channel],
               channels::limits::OutsideLimits(limit(channel), value(channel)) ? 1 : 0);
  }
}

}  // namespace

std::string EscapedLabelValue(std::string_view value) {
  std::string text;
  text.reserve(value.size());
  for (const char c : value) {
    // One pass sees each input character once, so an added backslash is not escaped again: C:\X
    // becomes C:\\X, and a line feed becomes a backslash and an n.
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

std::string RigLabel(std::string_view rig) { return "rig=\"" + EscapedLabelValue(rig) + "\""; }

std::string LiveRecordMetrics(const LiveRecord& live) {
  Exposition out(RigLabel(live.rig));
  ChannelFamilies(out, live);
  if (!live.past_end) {
    out.Gauge("veltrane_energy_in_joules", "Energy put in over the last display interval.",
              live.joules_in);
    out.Gauge("veltrane_energy_out_joules", "Energy taken out over the last display interval.",
              live.joules_out);
    out.Gauge("veltrane_energy_joules", "The joule sum of the run.", live.joule_sum);
    out.Gauge("veltrane_gas", "The record's gas reading.", live.record.GasValue);
    out.Gauge("veltrane_elapsed_seconds", "The run clock of the record shown.",
              live.record.ElapsedSeconds);
  }
  out.Gauge("veltrane_record", "The number of the record shown in its data file.", live.number);
  out.Gauge("veltrane_past_end",
            "1 when the record shown was read past the data file's last record: no readings.",
            live.past_end ? 1 : 0);
  // Written with Family and Sample, because Gauge would declare the type as gauge.
  out.Family("veltrane_records_shown_total", "counter", "Records shown since the program started.");
  out.Sample("veltrane_records_shown_total", "", live.records_shown);
  out.Gauge("veltrane_last_record_time_seconds", "When the record shown was shown (Unix time).",
            live.shown_at);
  // The first record has no predecessor and an interval of 0, which would read as a measured time.
  if (live.interval_seconds > 0) {
    out.Gauge("veltrane_record_interval_seconds",
              "Real seconds between the last two records shown.", live.interval_seconds);
  }
  // The value is a constant 1 and the labels carry the information. Keeping the file names off the
  // other series lets those continue unbroken when a new file is opened.
  out.Family("veltrane_run_info", "gauge", "The data file and constants file of the run shown.");
  out.Sample("veltrane_run_info",
             "data_file=\"" + EscapedLabelValue(RigTextUtf8(live.data_file)) +
                 "\",constants_file=\"" +
                 EscapedLabelValue(RigTextUtf8(live.channels->constants_file)) + "\"",
             1);
  // Text accepts only an rvalue, hence the move; out is not used afterwards.
  return std::move(out).Text();
}

}  // namespace veltrane::display
