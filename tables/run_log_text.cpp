// SPDX-License-Identifier: MIT
#include "tables/run_log_text.h"

#include <algorithm>
#include <cstdio>

#include "platform/format/csv_field.h"

namespace veltrane::tables {

namespace {

// Tells a run log that has been read in three forms: CSV, a table and a summary. The CSV repeats
// the detail's text as it was read, the table joins its parsed fields, and the summary looks up
// single keys in them. The CSV and the table share Clock, which gives seconds without decimals;
// the log itself is not changed.
std::string Clock(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%.0f", seconds);
  return text;
}

// The fields name=hilo and state=level become "name=hilo state=level".
std::string Readable(const RunLogEntry& entry) {
  std::string text;
  for (const recording::DetailField& field : entry.detail) {
    if (!text.empty()) text += ' ';
    text += field.key + "=" + field.value;
  }
  return text;
}

// The width is counted in bytes. A longer text is kept whole and pushes the rest of its line to
// the right.
std::string Padded(std::string text, std::size_t width) {
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}

}  // namespace

std::string RunLogCsv(const RunLog& log) {
  std::string text = std::string(recording::kRunLogHeader) + std::string(format::kCsvLineEnd);
  for (const RunLogEntry& entry : log.entries) {
    text += format::CsvField(entry.timestamp) + "," + std::to_string(entry.record) + "," +
            Clock(entry.elapsed_seconds) + "," + format::CsvField(entry.event) + "," +
            format::CsvField(entry.detail_text) + std::string(format::kCsvLineEnd);
  }
  return text;
}

std::string RunLogTable(const RunLog& log) {
  // The length of the heading "event", the least the column can be, even for a log without
  // entries.
  std::size_t event_width = 5;
  for (const RunLogEntry& entry : log.entries)
    event_width = std::max(event_width, entry.event.size());
  std::string text = "record  run clock  timestamp                  " +
                     Padded("event", event_width) + "  detail\n";
  for (const RunLogEntry& entry : log.entries) {
    // Room enough: a record number takes at most 20 characters and Clock returns at most 31, which
    // with the four blanks makes 55.
    char head[64];
    std::snprintf(head, sizeof head, "%6lld  %9s  ", static_cast<long long>(entry.record),
                  Clock(entry.elapsed_seconds).c_str());
    text += head + Padded(entry.timestamp, 25) + "  " + Padded(entry.event, event_width) + "  " +
            Readable(entry) + "\n";
  }
  return text;
}

std::string RunLogSummary(const RunLog& log) {
  std::size_t sessions = 0;
  std::size_t levels = 0;
  // The session and programme lines are gathered apart, because the first line needs totals known
  // only after the loop.
  std::string lines;
  for (const RunLogEntry& entry : log.entries) {
    if (entry.event == recording::run_event::kSessionStart) {
      ++sessions;
      lines += "  session " + std::to_string(sessions) + " from record " +
               std::to_string(entry.record) + ", " + entry.timestamp;
      if (const auto board = entry.Value("board")) lines += ", board " + *board;
      // A missing programme and one named "none" are treated alike: the session line leaves it
      // out.
      const std::string programme = entry.Value("programme").value_or("none");
      if (programme != "none") lines += ", programme " + programme + " on";
      lines += "\n";
    } else if (entry.event == recording::run_event::kSessionEnd) {
      lines += "    ended by " + entry.Value("how").value_or("?") + " before record " +
               std::to_string(entry.record) + "\n";
    } else if (entry.event == recording::run_event::kProgramme) {
      const std::string state = entry.Value("state").value_or("");
      // Levels are only counted, for they get no line of their own; "on" and "off" get a line and
      // are not counted.
      if (state == "level" || state == "restored") ++levels;
      if (state == "on" || state == "off") {
        lines += "    programme " + entry.Value("name").value_or("?") + " " + state +
                 " at record " + std::to_string(entry.record) + "\n";
      }
    }
  }
  std::string text = "run log " + log.name + ": " + std::to_string(log.entries.size()) +
                     " events, " + std::to_string(sessions) + " sessions, " +
                     std::to_string(levels) + " heater levels loaded";
  if (!log.broken_lines.empty())
    text += ", " + std::to_string(log.broken_lines.size()) + " rows not read";
  return text + "\n" + lines;
}

}  // namespace veltrane::tables
