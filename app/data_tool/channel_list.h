// The --channels list of a replay: display channels as numbers and ranges, "0-7,33,64-71".
#pragma once

#include <string_view>
#include <vector>

namespace veltrane::app {

// The channels named by comma-separated items, each a number 0..71 or an inclusive range "a-b"
// with a <= b; in ascending order, each once, whatever the order and repeats of the list. Throws
// std::invalid_argument saying which item is refused and why.
std::vector<int> ParseChannelList(std::string_view list);

}  // namespace veltrane::app
