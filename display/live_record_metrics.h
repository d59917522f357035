// SPDX-License-Identifier: MIT
// The record the run display shows, as Prometheus gauges for the live view's /metrics: the same
// numbers as its JSON, for the lab's monitoring, made from the record's copy on whichever thread
// asks. Every series carries the rig's name as its `rig` label.
#pragma once

#include <string>
#include <string_view>

#include "display/live_record.h"

namespace veltrane::display {

// In the text exposition format, each family with its HELP and TYPE lines. Readings, which a
// record past the data file's end does not hold (they are left out then):
//   veltrane_channel_value{rig,channel,short_name,unit}   the 72 displayed channels
//   veltrane_channel_alarm                  1 outside the limits, 0 within (channels with limits)
//   veltrane_energy_in_joules, veltrane_energy_out_joules   over the last display interval
//   veltrane_energy_joules                  the run's joule sum
//   veltrane_gas, veltrane_elapsed_seconds
// And always:
//   veltrane_channel_low_limit, veltrane_channel_high_limit   (the channels that have one)
//   veltrane_record                         the record shown, by its number in its data file
//   veltrane_past_end                       1 when read past the data file's last record
//   veltrane_records_shown_total            records shown since the program started
//   veltrane_last_record_time_seconds       when the record was shown (Unix time)
//   veltrane_record_interval_seconds        real seconds since the record before (from the second)
//   veltrane_run_info{rig,data_file,constants_file}   always 1
std::string LiveRecordMetrics(const LiveRecord& live);

// `rig="NAME"`: the label every series of the live view carries.
std::string RigLabel(std::string_view rig);

// A label value as the exposition format writes it between double quotes.
std::string EscapedLabelValue(std::string_view value);

}  // namespace veltrane::display
