// SPDX-License-Identifier: MIT
// Any bytes as "LEV.DAT": refused with the runtime's error, or a history that is written, read and
// written again. The first writing keeps seven digits of each number; from then on the text and the
// history stay as they are.
#include <cstddef>
#include <cstdint>

#include "fuzz_input.h"
#include "platform/runtime/runtime_error.h"
#include "records/plot_history_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace veltrane;
  channels::ValueHistory first;
  try {
    first = records::ParsePlotHistory(fuzz::TextOf(data, size), "LEV.DAT");
  } catch (const runtime::RuntimeError&) {
    return 0;
  }
  const std::string written = records::PlotHistoryContent(first);
  const channels::ValueHistory second = records::ParsePlotHistory(written, "LEV.DAT");
  for (int channel = 0; channel < channels::kDisplayedChannelCount; ++channel) {
    for (int slot = 0; slot < channels::kHistorySlots; ++slot) {
      fuzz::Require(fuzz::AgreesToSevenDigits(first.At(channel, slot), second.At(channel, slot)),
                    "numbers read back to seven digits");
    }
  }
  const std::string rewritten = records::PlotHistoryContent(second);
  fuzz::Require(rewritten == written, "a written file writes again as it is");
  fuzz::Require(records::ParsePlotHistory(rewritten, "LEV.DAT") == second,
                "a written history reads back as it was");
  return 0;
}
