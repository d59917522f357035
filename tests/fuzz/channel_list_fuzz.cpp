// Any text as a --channels list: refused with a message, or channels 0..71 in ascending order,
// each once.
#include <cstddef>
#include <cstdint>
#include <stdexcept>

#include "app/data_tool/channel_list.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace veltrane;
  std::vector<int> channels;
  try {
    channels = app::ParseChannelList(fuzz::TextOf(data, size));
  } catch (const std::invalid_argument&) {
    return 0;
  }
  for (std::size_t i = 0; i < channels.size(); ++i) {
    fuzz::Require(channels[i] >= 0 && channels[i] <= 71, "a display channel");
    fuzz::Require(i == 0 || channels[i - 1] < channels[i], "ascending, each once");
  }
  return 0;
}
