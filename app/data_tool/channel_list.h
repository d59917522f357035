// SPDX-License-Identifier: MIT
// The --channels list of a command: display channels as numbers, ranges and short names,
// "64,13,0-7" or "TCELL,PIN".
#pragma once

#include <string_view>
#include <vector>

#include "batch/channel_choice.h"

namespace veltrane::app {

// The channels named by comma-separated items, each a number 0..71 (also as "ch13", the CSVs'
// heading), an inclusive range "a-b" with a <= b ("ch0-ch7" too), or a short name (found in the
// constants file later, see ResolveChannels); in the order of the list. Throws
// std::invalid_argument saying which item is refused and why.
std::vector<batch::ChannelChoice> ParseChannelList(std::string_view list);

}  // namespace veltrane::app
