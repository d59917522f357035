// SPDX-License-Identifier: MIT
// The printed list of channel names: every entry of the channel table, its number, short name
// and long name, one entry per line.
#pragma once

#include "channels/channel_table.h"
#include "platform/format/text_sink.h"

namespace veltrane::display {

// Prints entries 0..127 in order: the number in the standard numeric form (" 7 "), ShortSymbolName
// from column 5, LongSymbolName from column 15, then the line ends. A tab to a column already
// passed ends the line first, so entries 100..127 take two lines and a short name of 11 characters
// or more puts the long name on a line of its own. No heading, no page break. The caller owns the
// job: with printer::Printer, Finish() sends the list whole and Abandon() drops it.
void PrintChannelLabels(format::TextSink& printer, const channels::ChannelTable& table);

}  // namespace veltrane::display
