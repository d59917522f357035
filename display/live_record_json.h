// SPDX-License-Identifier: MIT
// The record the run display shows, as JSON for the live view: what the operator reads on the
// screen, for a dashboard, made from the record's copy on whichever thread asks. Names and the
// comment are code page 437 on the rig and UTF-8 here.
#pragma once

#include <string>
#include <string_view>

#include "display/live_record.h"

namespace veltrane::display {

// A name or comment of the rig (code page 437) as the live view gives it: UTF-8, the blanks and
// zero bytes that pad it dropped.
std::string RigTextUtf8(std::string_view cp437);

// {"record", "timestamp" (ISO 8601, empty where the record's date or time is not real),
// "past_end" (the record was read past the data file's last one: its values are zeros), "date",
// "time", "comment", "elapsed_seconds", "gas", "channels": [{"number", "short_name", "long_name",
// "value", "unit" (empty when none), "low", "high" (null when none), "alarm" (outside its limits)}
// for the 72 displayed channels], "joules_in", "joules_out", "joule_sum", "data_file",
// "constants_file", "rig", "shown_at" (when the live view was told of the record: ISO 8601, UTC)}.
// A value that is not a number is null.
std::string LiveRecordJson(const LiveRecord& live);

// The same record as CSV, a header line and one row, each ending in CR LF: the JSON's fields in
// its order, each channel as the columns "chN:SHORTNAME" ("chN" without a name) holding the
// value, then "chN:SHORTNAME unit", "... low", "... high" (empty without that limit) and
// "... alarm" (1 outside the limits, 0 within). Texts are quoted where they must be (RFC 4180);
// null is "nan".
std::string LiveRecordCsv(const std::string& json);

}  // namespace veltrane::display
