// SPDX-License-Identifier: MIT
#include "app/data_tool/channel_list.h"

#include <cctype>
#include <charconv>
#include <stdexcept>
#include <string>

#include "channels/value_history.h"

namespace veltrane::app {

namespace {

[[noreturn]] void Refuse(std::string_view item, const std::string& why) {
  throw std::invalid_argument("channel list item \"" + std::string(item) + "\" " + why);
}

int ChannelNumber(std::string_view text, std::string_view item) {
  int channel = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), channel);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
    Refuse(item, "is not a channel number or a range of them");
  }
  if (channel < 0 || channel >= channels::kDisplayedChannelCount)
    Refuse(item, "is outside channels 0-71");
  return channel;
}

// A name is a short name of the constants file; a number or a range of them starts with a digit.
void AddItem(std::string_view item, std::vector<batch::ChannelChoice>& chosen) {
  if (!item.empty() && std::isdigit(static_cast<unsigned char>(item.front())) == 0) {
    if (item.find_first_of(" -") != std::string_view::npos) {
      Refuse(item, "is not a channel number, a range of them or a short name");
    }
    chosen.emplace_back(std::string(item));
    return;
  }
  const std::size_t dash = item.find('-');
  const int first = ChannelNumber(item.substr(0, dash), item);
  const int last =
      dash == std::string_view::npos ? first : ChannelNumber(item.substr(dash + 1), item);
  if (last < first) Refuse(item, "runs backwards");
  for (int channel = first; channel <= last; ++channel) chosen.push_back(channel);
}

}  // namespace

std::vector<batch::ChannelChoice> ParseChannelList(std::string_view list) {
  std::vector<batch::ChannelChoice> chosen;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = list.find(',', start);
    AddItem(list.substr(start,
                        comma == std::string_view::npos ? std::string_view::npos : comma - start),
            chosen);
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return chosen;
}

}  // namespace veltrane::app
