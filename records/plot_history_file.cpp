// SPDX-License-Identifier: MIT
#include "records/plot_history_file.h"

#include "platform/files/output_file.h"
#include "platform/files/text_file.h"
#include "platform/format/item_reader.h"
#include "platform/format/number_text.h"

namespace veltrane::records {

using channels::kDisplayedChannelCount;
using channels::kHistorySlots;
using channels::ValueHistory;

// Turns the value history into number text and back, and saves or restores it as a file. Writer
// and parser share one order, channel by channel with slot 0 first, and the text holds no labels,
// so changing either loop misplaces values.
std::string PlotHistoryContent(const ValueHistory& history) {
  std::string out;
  // Room for about six bytes an item, line end included; longer numbers only make the string grow.
  out.reserve(static_cast<std::size_t>(kDisplayedChannelCount * kHistorySlots) * 6);
  for (int channel = 0; channel < kDisplayedChannelCount; ++channel) {
    for (int slot = 0; slot < kHistorySlots; ++slot) {
      out += format::NumberText(history.At(channel, slot));
      out += "\r\n";
    }
  }
  return out;
}

ValueHistory ParsePlotHistory(std::string_view content, const std::string& file_name) {
  format::ItemReader reader(content, file_name);
  ValueHistory history;
  for (int channel = 0; channel < kDisplayedChannelCount; ++channel) {
    for (int slot = 0; slot < kHistorySlots; ++slot)
      history.At(channel, slot) = reader.ReadNumber();
  }
  return history;
}

void SaveValueHistory(const ValueHistory& history, files::FileNumbers& files) {
  // Held until the function returns, so the number stays taken during the whole write.
  const files::FileNumbers::Hold hold(files, kPlotHistoryFileNumber);
  const std::string name(kPlotHistoryFileName);
  files::OutputFile writer(files.Drives().Resolve(name), name);
  writer.Write(PlotHistoryContent(history));
  writer.Commit();
}

void RestoreValueHistory(ValueHistory& history, files::FileNumbers& files) {
  const files::FileNumbers::Hold hold(files, kPlotHistoryFileNumber);
  const std::string name(kPlotHistoryFileName);
  const auto path = files.Drives().ResolveExisting(name);
  // The assignment runs only after parsing returns; an exception before that leaves the caller's
  // history as it was.
  history = ParsePlotHistory(files::ReadWholeFile(path, name), name);
}

}  // namespace veltrane::records
