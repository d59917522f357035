// SPDX-License-Identifier: MIT
// Any text as a --channels list: refused with a message, or choices in the list's order, each a
// display channel 0..71 or a name without blanks, commas or dashes.
#include <cstddef>
#include <cstdint>
#include <stdexcept>

#include "app/data_tool/channel_list.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace veltrane;
  std::vector<batch::ChannelChoice> choices;
  try {
    choices = app::ParseChannelList(fuzz::TextOf(data, size));
  } catch (const std::invalid_argument&) {
    return 0;
  }
  fuzz::Require(!choices.empty(), "at least one choice");
  for (const batch::ChannelChoice& choice : choices) {
    if (choice.name.empty()) {
      fuzz::Require(choice.number >= 0 && choice.number <= 71, "a display channel");
    } else {
      fuzz::Require(choice.name.find_first_of(" ,-") == std::string::npos, "a name alone");
    }
  }
  return 0;
}
