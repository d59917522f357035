// SPDX-License-Identifier: MIT
// What the program tells the run log of the data file being recorded (the events and their keys:
// recording/run_log_format.h). Nothing is logged while no recording is open.
#pragma once

#include <string_view>

#include "channels/channel_table.h"
#include "core/program.h"
#include "recording/run_log_format.h"

namespace veltrane::core {

// The clock's moment and the run clock, for an event now.
recording::EventTime EventTimeOf(const Program& program);
// Logs `event` with `detail` before the next record.
void LogRunEvent(Program& program, std::string_view event, recording::Detail detail);

// The session-start detail: the program's version, the board, the constants file with the
// SHA-256 of its bytes (and whether the table was edited since), the settings a record depends on.
recording::Detail SessionStartDetail(const Program& program);
// The set voltages of `channels` as loaded into `detail`: v72=4.5;v74=...
void AddOutputVolts(recording::Detail& detail, const channels::ChannelTable& table,
                    std::initializer_list<int> channels);

// The constants in use `what` ("loaded", "saved"): the file and the SHA-256 of its bytes; or
// "changed" with the channels changed ("5 13 72", or "0-63").
void LogConstants(Program& program, std::string_view what, std::string_view channels = {});

// "on" or "off" of a switch, for the log.
std::string_view LoggedState(std::int16_t switch_field);

}  // namespace veltrane::core
