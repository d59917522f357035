// SPDX-License-Identifier: MIT
// Any bytes as a constants file: what reads as a table is written, read and written again. A file
// holds seven significant digits a number, as the runtime wrote them, so the first writing may
// round a longer number given in the input; from then on the text and the table stay as they are.
#include <cstddef>
#include <cstdint>

#include "channels/constants_file.h"
#include "fuzz_input.h"
#include "platform/runtime/runtime_error.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace veltrane;
  channels::ChannelTable first;
  try {
    first = channels::ParseConstants(fuzz::TextOf(data, size), "FUZZ.CON");
  } catch (const runtime::RuntimeError&) {
    return 0;  // not a whole constants file
  }
  std::string written;
  try {
    written = channels::ConstantsFileContent(first);
  } catch (const runtime::RuntimeError&) {
    return 0;  // a name the file cannot store is refused, not written
  }
  const channels::ChannelTable second = channels::ParseConstants(written, "FUZZ.CON");
  for (int channel = 0; channel < channels::kChannelCount; ++channel) {
    fuzz::Require(second[channel].ShortSymbolName == first[channel].ShortSymbolName &&
                      second[channel].LongSymbolName == first[channel].LongSymbolName,
                  "names read back as they were");
    for (int slot = 0; slot < channels::kSlotCount; ++slot) {
      fuzz::Require(
          fuzz::AgreesToSevenDigits(first[channel].Slot(slot), second[channel].Slot(slot)),
          "numbers read back to seven digits");
    }
  }
  const std::string rewritten = channels::ConstantsFileContent(second);
  fuzz::Require(rewritten == written, "a written file writes again as it is");
  fuzz::Require(channels::ParseConstants(rewritten, "FUZZ.CON") == second,
                "a written table reads back as it was");
  return 0;
}
