// SPDX-License-Identifier: MIT
// The record the run display shows, as Prometheus gauges for the live view's /metrics: the same
// numbers as its JSON, for the lab's monitoring.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "channels/constants_file.h"
#include "records/data_record.h"
#include "records/scan_computations.h"
#include "settings/run_settings.h"

namespace veltrane::display {

// In the text exposition format, each family with its HELP and TYPE lines:
//   veltrane_channel_value{channel,short_name,unit}   the 72 displayed channels
//   veltrane_channel_low_limit, veltrane_channel_high_limit (the channels that have one)
//   veltrane_channel_alarm                            1 outside the limits, 0 within (the same)
//   veltrane_joules_in, veltrane_joules_out, veltrane_joule_sum, veltrane_gas
//   veltrane_record, veltrane_elapsed_seconds         the record shown and its run clock
//   veltrane_records_shown_total                      `records_shown`, counted by the caller
//   veltrane_run_info{data_file,constants_file}       always 1
std::string LiveRecordMetrics(const records::DataRecord& record,
                              const settings::RunSettings& settings,
                              const channels::ChannelConfiguration& channels,
                              const records::ScanState& scan, std::uint64_t records_shown);

// A label value as the exposition format writes it between double quotes.
std::string EscapedLabelValue(std::string_view value);

}  // namespace veltrane::display
