// Any bytes as "LEV.DAT": refused with the runtime's error, or a history that is written and read
// back the same.
#include <cstddef>
#include <cstdint>

#include "fuzz_input.h"
#include "platform/runtime/runtime_error.h"
#include "records/plot_history_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace veltrane;
  channels::ValueHistory history;
  try {
    history = records::ParsePlotHistory(fuzz::TextOf(data, size), "LEV.DAT");
  } catch (const runtime::RuntimeError&) {
    return 0;
  }
  const channels::ValueHistory again =
      records::ParsePlotHistory(records::PlotHistoryContent(history), "LEV.DAT");
  fuzz::Require(again == history, "a written history reads back as it was");
  return 0;
}
