// SPDX-License-Identifier: MIT
#include "calibrate/run_log_steps.h"

#include <charconv>
#include <stdexcept>
#include <string>

namespace veltrane::calibrate {

namespace {

// The whole text must be a number: "2.0 W", " 2.0", "+2.0" and an empty text all give nothing.
std::optional<double> NumberOf(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  double value = 0.0;
  const char* end = text->data() + text->size();
  const auto [stop, error] = std::from_chars(text->data(), end, value);
  if (error != std::errc() || stop != end) return std::nullopt;
  return value;
}

}  // namespace

std::optional<std::vector<StepStart>> StepsOfRunLog(const tables::RunLog& log,
                                                    const RunSeries& series) {
  if (series.points.empty()) return std::nullopt;
  std::vector<StepStart> starts;
  // The index only moves forward, so the log's entries must be in ascending record order.
  std::size_t at = 0;
  for (const tables::RunLogEntry& entry : log.entries) {
    if (entry.event != recording::run_event::kProgramme) continue;
    const std::string state = entry.Value("state").value_or("");
    if (state != "level" && state != "restored") continue;
    // Tested before the range checks below, so a SawTooth level logged ahead of the first record
    // raises too.
    if (entry.Value("name") == "sawtooth") {
      throw std::runtime_error(
          "the run log's programme is SawTooth, which ramps the input power: there are no "
          "steps to fit (HiLo or RandomHeat make them)");
    }
    while (at < series.points.size() && series.points[at].record < entry.record) ++at;
    // The start is the first point at or after the entry's record: with records 10, 20 and 30, an
    // entry at 15 gives index 1 and one at 35 ends the loop. An entry at 5 is skipped below.
    if (at == series.points.size()) break;
    if (entry.record < series.points.front().record) continue;
    const StepStart start{at, NumberOf(entry.Value("power_part"))};
    if (!starts.empty() && starts.back().first == at) {
      starts.back() = start;  // two loads before one record: the later holds
    } else {
      starts.push_back(start);
    }
  }
  if (starts.empty()) return std::nullopt;
  return starts;
}

// The last readable value wins, and an unreadable one leaves the earlier in force. With 2.0065 at
// record 0 and 2.0412 at record 50, last_record 40 gives 2.0065 and 50 gives 2.0412.
std::optional<double> RefrigPowerOfRunLog(const tables::RunLog& log, std::int64_t last_record) {
  std::optional<double> power;
  for (const tables::RunLogEntry& entry : log.entries) {
    if (entry.record > last_record) break;
    if (entry.event == recording::run_event::kSessionStart) {
      if (const auto value = NumberOf(entry.Value("refrig_pwr"))) power = value;
    } else if (entry.event == recording::run_event::kRefrigPower) {
      if (const auto value = NumberOf(entry.Value("new"))) power = value;
    }
  }
  return power;
}

}  // namespace veltrane::calibrate
