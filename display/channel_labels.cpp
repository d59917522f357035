// SPDX-License-Identifier: MIT
// The channel label list, one entry at a time through the tab rule.
#include "display/channel_labels.h"

#include "platform/format/number_text.h"

namespace veltrane::display {

namespace {

constexpr int kShortNameColumn = 5;
constexpr int kLongNameColumn = 15;

void PrintEntry(format::TextSink& printer, int entry, const channels::ChannelRecord& row) {
  printer.Write(format::StandardNumeric(entry));
  format::TabTo(printer, kShortNameColumn);
  printer.Write(row.ShortSymbolName);
  format::TabTo(printer, kLongNameColumn);
  printer.Write(row.LongSymbolName);
  printer.EndLine();
}

}  // namespace

void PrintChannelLabels(format::TextSink& printer, const channels::ChannelTable& table) {
  for (int entry = 0; entry < channels::kChannelCount; ++entry)
    PrintEntry(printer, entry, table[entry]);
}

}  // namespace veltrane::display
