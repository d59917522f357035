// SPDX-License-Identifier: MIT
// The rows of a run log: the story of a recorded run, kept beside its data file (RUN7.DAT has
// RUN7.LOG). UTF-8 CSV by RFC 4180, rows ending CR LF, under the header
//
//   timestamp,record,elapsed_seconds,event,detail
//
// timestamp        ISO 8601 with the offset of the program's clock: 2027-01-04T10:44:27+01:00
// record           the record the event comes before: the first record written after it (the
//                  records in the data file + 1), so the event's effect shows from that record on
// elapsed_seconds  the run clock (ElapsedSeconds) at the event
// event            one of the names below
// detail           key=value pairs joined by ";": "level=high;power_part=1;v72=4;v73=0". Keys are
//                  [a-z0-9_]; in a value "%", ";" and control characters are written %XX (two
//                  upper-case hex digits), so a value holds anything and ";" always separates.
//                  Numbers are the shortest text that reads back to the same value.
//
// The events and their keys (a key that does not apply is left out):
//   session-start    version, board, data_file, constants, constants_sha256 (of the file's
//                    bytes), constants_edited=yes (the table differs from the file),
//                    samples_to_average, display_interval, disk_write_interval, refrig_pwr,
//                    programme (hilo | sawtooth | random | none) with balance_time or seconds,
//                    gas and autotrack (on | off), comment (when there is one), first_record (a
//                    file recorded into before resumes after its last record)
//   session-end      how: end-run | floppy-off | floppy-on (another file chosen) | change-disk |
//                    exit | signal | failed; records (in the file at the end); signal (its name,
//                    "SIGTERM"; the row has the time of the last record or event); error (the
//                    failure's message)
//   programme        name: hilo | sawtooth | random (none: no programme); state:
//                    on (balance_time, or seconds for random) | off |
//                    level (level: high | low for hilo; power_part; v72, v74, v75: the heater
//                    voltages loaded) | restored (the set voltages loaded again: power_part=1,
//                    v72, v74, v75)
//   gas              what: gas | autotrack (state: on | off) | burst (pulses, reading of channel
//                    63, position in steps, gas_value) | reset (gas_value, position)
//   comment          text
//   refrig-power     old, new
//   joule-sum-reset  sum (JSumOfRun before the reset)
//   constants        what: loaded | saved (constants, constants_sha256) | changed (constants,
//                    channels: "5 13 72" or "0-63")
//   alarm            channel, name, value, unit, limit: low | high, crossed (the limit's value);
//                    raised by the record before `record`, as alarm-cleared
//   alarm-cleared    channel, name, value, unit
//   lpt-off          answer (what the printer said)
//   disk-full        error, records (kept); a session-end with how=failed follows
//   behind           late_seconds (how far the run clock has fallen behind the clock since the
//                    session's first record), interval (the display interval); again each time
//                    the lag has doubled
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace veltrane::recording {

inline constexpr std::string_view kRunLogHeader = "timestamp,record,elapsed_seconds,event,detail";

namespace run_event {
inline constexpr std::string_view kSessionStart = "session-start";
inline constexpr std::string_view kSessionEnd = "session-end";
inline constexpr std::string_view kProgramme = "programme";
inline constexpr std::string_view kGas = "gas";
inline constexpr std::string_view kComment = "comment";
inline constexpr std::string_view kRefrigPower = "refrig-power";
inline constexpr std::string_view kJouleSumReset = "joule-sum-reset";
inline constexpr std::string_view kConstants = "constants";
inline constexpr std::string_view kAlarm = "alarm";
inline constexpr std::string_view kAlarmCleared = "alarm-cleared";
inline constexpr std::string_view kLptOff = "lpt-off";
inline constexpr std::string_view kDiskFull = "disk-full";
inline constexpr std::string_view kBehind = "behind";
}  // namespace run_event

struct DetailField {
  std::string key;
  std::string value;
  bool operator==(const DetailField&) const = default;
};

// One event's detail, built in order: Detail().Add("name", "hilo").Add("power_part", 1.0F).
class Detail {
 public:
  Detail& Add(std::string key, std::string value);
  Detail& Add(std::string key, std::string_view value) {
    return Add(std::move(key), std::string(value));
  }
  Detail& Add(std::string key, const char* value) {
    return Add(std::move(key), std::string(value));
  }
  Detail& Add(std::string key, std::int64_t value);
  Detail& Add(std::string key, int value) { return Add(std::move(key), std::int64_t{value}); }
  Detail& Add(std::string key, double value);
  Detail& Add(std::string key, float value);
  const std::vector<DetailField>& Fields() const { return fields_; }

 private:
  std::vector<DetailField> fields_;
};

// When an event happened: the clock's moment (ISO 8601) and the run clock.
struct EventTime {
  std::string timestamp;
  double elapsed_seconds = 0.0;
};

struct RunLogEvent {
  std::string timestamp;
  std::int64_t record = 0;
  double elapsed_seconds = 0.0;
  std::string event;
  Detail detail;
};

// The detail field's text, and the fields again from it (nullopt for a part without "=", a key
// outside [a-z0-9_] or a broken %XX).
std::string DetailText(const std::vector<DetailField>& fields);
std::optional<std::vector<DetailField>> ParseDetail(std::string_view text);

// One row with its CR LF.
std::string RunLogRow(const RunLogEvent& event);

}  // namespace veltrane::recording
