// SPDX-License-Identifier: MIT
#include "batch/channel_choice.h"

#include <algorithm>
#include <cctype>

#include "channels/layout/channel_layout.h"
#include "platform/runtime/runtime_error.h"
#include "platform/text/cp437_text.h"

namespace veltrane::batch {

namespace {

// Turns the channel choices of a command line into channel indexes. ChosenChannels answers an
// empty list with every display channel and hands any other list to ResolveChannels, which takes
// numbers as they stand and looks names up through ChannelNamed. Both sides of a name comparison
// go through Folded, so letter case does not count.
std::string Folded(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return text;
}

int ChannelNamed(const std::string& name, const channels::ChannelTable& table,
                 const std::string& constants_name) {
  const std::string wanted = Folded(name);
  // Every match is gathered instead of stopping at the first, so that a name shared by two
  // channels is refused rather than settled by table order.
  std::vector<int> found;
  for (int channel = 0; channel < channels::kDisplayedChannelCount; ++channel) {
    const std::string& own = table[channel].ShortSymbolName;
    // Trailing padding is cut first: "AB  " has its last non-space at 1, so 2 characters stay. For
    // an all-blank name npos + 1 wraps to 0 and leaves an empty text, which matches nothing, as
    // ResolveChannels sends no empty name here.
    if (Folded(text::Utf8OfCp437(own.substr(0, own.find_last_not_of(' ') + 1))) == wanted) {
      found.push_back(channel);
    }
  }
  if (found.size() == 1) return found.front();
  std::string why = "no channel is named \"" + name + "\"";
  if (found.size() > 1) {
    why = "channels " + std::to_string(found[0]) + " and " + std::to_string(found[1]) +
          " are both named \"" + name + "\": choose one by number";
  }
  throw runtime::RuntimeError(runtime::ErrorCode::Refused, constants_name, 0, why);
}

}  // namespace

std::vector<int> ResolveChannels(const std::vector<ChannelChoice>& choices,
                                 const channels::ChannelTable& table,
                                 const std::string& constants_name) {
  std::vector<int> chosen;
  for (const ChannelChoice& choice : choices) {
    const int channel =
        choice.name.empty() ? choice.number : ChannelNamed(choice.name, table, constants_name);
    // Compared by index, so a channel given once by name and once by number also counts as
    // repeated: 5, 3, 5 gives 5, 3.
    if (std::find(chosen.begin(), chosen.end(), channel) == chosen.end()) {
      chosen.push_back(channel);
    }
  }
  return chosen;
}

std::vector<int> ChosenChannels(const std::vector<ChannelChoice>& choices,
                                const channels::ChannelTable& table,
                                const std::string& constants_name) {
  if (!choices.empty()) return ResolveChannels(choices, table, constants_name);
  std::vector<int> all(channels::kDisplayedChannelCount);
  for (int channel = 0; channel < channels::kDisplayedChannelCount; ++channel) {
    all[static_cast<std::size_t>(channel)] = channel;
  }
  return all;
}

}  // namespace veltrane::batch
