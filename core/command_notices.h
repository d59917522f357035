// SPDX-License-Identifier: MIT
// The words several commands share for the notice line: a switch's state, the outputs loaded, and
// why a dialog stored nothing.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "channels/channel_table.h"
#include "core/program.h"

namespace veltrane::core {

inline constexpr std::string_view kNothingStored = "nothing stored: Tab to OK, then Enter";

// "on" or "off".
std::string_view OnOff(std::int16_t switch_field);

// "outputs loaded: 72 HTR1SET 4 V  73 ICSET 1E+30 V loaded as +10 V  ..." (a set voltage beyond
// the converters' range says what they took instead).
std::string OutputsLoadedText(const channels::ChannelTable& table);
// Whether any output's set voltage is beyond the converters' range.
bool AnyOutputHeld(const channels::ChannelTable& table);

// The notice of a dialog that stored nothing: why, when it ended with Enter in an edit field;
// `otherwise` when it was cancelled.
void NoticeNotStored(Program& program, const std::string& otherwise);

// After a setup dialog on channels first..end-1: "changed channel 5 N5 (not saved)", or why
// nothing changed.
void NoticeChannelsChanged(Program& program, const channels::ChannelTable& before, int first,
                           int end);

// A number for the notice line: the program's number text without its blanks.
std::string NoticeNumber(float value);

}  // namespace veltrane::core
