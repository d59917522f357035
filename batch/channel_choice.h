// SPDX-License-Identifier: MIT
// The display channels a command works on, as the command line names them: by number, or by the
// short name the constants file gives the channel.
#pragma once

#include <string>
#include <vector>

#include "channels/channel_table.h"

namespace veltrane::batch {

struct ChannelChoice {
  // A list of numbers reads as a list of choices.
  ChannelChoice(int channel) : number(channel) {}  // NOLINT(google-explicit-constructor)
  explicit ChannelChoice(std::string short_name) : name(std::move(short_name)) {}

  int number = -1;   // 0..71, or -1 for a choice by name
  std::string name;  // UTF-8, as typed
  bool operator==(const ChannelChoice&) const = default;
};

// The channels in the order chosen, a channel chosen again left out. A name is found among the
// display channels' short names in any letter case. Raises RuntimeError carrying
// `constants_name` for a name no channel has or several have.
std::vector<int> ResolveChannels(const std::vector<ChannelChoice>& choices,
                                 const channels::ChannelTable& table,
                                 const std::string& constants_name);

// The channels chosen, as ResolveChannels gives them; all display channels, 0..71, when none is.
std::vector<int> ChosenChannels(const std::vector<ChannelChoice>& choices,
                                const channels::ChannelTable& table,
                                const std::string& constants_name);

}  // namespace veltrane::batch
