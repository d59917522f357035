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
  // from_chars stops at the first character it cannot use, so the end is compared too: "7a" would
  // otherwise pass as 7.
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
    Refuse(item, "is not a channel number or a range of them");
  }
  if (channel < 0 || channel >= channels::kDisplayedChannelCount)
    Refuse(item, "is outside channels 0-71");
  return channel;
}

// "ch13", as the CSVs head the channel's column, is channel 13 (a short name "CH13" is then
// reached only by its number).
std::string_view WithoutChPrefix(std::string_view text) {
  if (text.size() > 2 && (text[0] == 'c' || text[0] == 'C') && (text[1] == 'h' || text[1] == 'H') &&
      std::isdigit(static_cast<unsigned char>(text[2])) != 0) {
    return text.substr(2);
  }
  return text;
}

// A name is a short name of the constants file; a number or a range of them starts with a digit,
// or with "ch" and a digit.
void AddItem(std::string_view item, std::vector<batch::ChannelChoice>& chosen) {
  const std::string_view numbers = WithoutChPrefix(item);
  if (!numbers.empty() && std::isdigit(static_cast<unsigned char>(numbers.front())) == 0) {
    if (item.find_first_of(" -") != std::string_view::npos) {
      Refuse(item, "is not a channel number, a range of them or a short name");
    }
    chosen.emplace_back(std::string(item));
    return;
  }
  const std::size_t dash = numbers.find('-');
  const int first = ChannelNumber(numbers.substr(0, dash), item);
  const int last = dash == std::string_view::npos
                       ? first
                       : ChannelNumber(WithoutChPrefix(numbers.substr(dash + 1)), item);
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
