// SPDX-License-Identifier: MIT
// Any bytes as a units and limits file: refused with the runtime's error, or limits whose own file
// reads back as the same limits.
#include <cstddef>
#include <cstdint>

#include "channels/limits/channel_limits.h"
#include "fuzz_input.h"
#include "platform/runtime/runtime_error.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace veltrane;
  channels::limits::ChannelLimits limits;
  try {
    limits = channels::limits::ParseChannelLimits(fuzz::TextOf(data, size), "FUZZ.LIM");
  } catch (const runtime::RuntimeError&) {
    return 0;
  }
  const auto again = channels::limits::ParseChannelLimits(
      channels::limits::ChannelLimitsContent(limits), "FUZZ.LIM");
  fuzz::Require(again == limits, "written limits read back as they were");
  return 0;
}
