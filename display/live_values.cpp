// SPDX-License-Identifier: MIT
// The live value table, one table row of four channels per text row.
#include "display/live_values.h"

#include <string>

#include "display/plot_color.h"
#include "platform/format/print_mask.h"
#include "platform/format/text_sink.h"

namespace veltrane::display {

namespace {

// Draws the table row by row while the channels run down the columns. ShowLiveValues takes one
// channel from each group per text row, and WriteChannel tabs its number, name and value into
// place. The channel is group times 18 plus row, so the first row shows 0, 18, 36 and 54, and the
// last ends with 71.
constexpr int kColumnGroups = 4;
constexpr int kGroupWidth = 20;
constexpr int kNameOffset = 3;  // from the group's first column
// Group 1 starts at column 21, its name at 24 and its value at 31, which leaves seven characters
// for the name.
constexpr int kValueOffset = 10;
constexpr int kLightGrey = 7;

const format::PrintMask kValueMask("###.####");

// Colour 0 (not plotted) and 7 ("DoNotUse") list the channel in light grey.
int ListColor(const channels::ChannelConfiguration& config, int channel) {
  const float plot_color = config.table[channel].PlotColor;
  // Both cases are settled before the general colour lookup, which they never reach.
  if (plot_color == 0.0F || plot_color == static_cast<float>(kLightGrey)) return kLightGrey;
  return ChannelColorNumber(config, channel);
}

// Right-aligned in two characters: " 5", "42".
std::string ChannelNumberText(int channel) {
  std::string text = std::to_string(channel);
  if (text.size() < 2) text.insert(0, 1, ' ');
  return text;
}

void WriteChannel(screen::Screen& screen, const channels::ChannelConfiguration& config,
                  bool color_monitor, int channel, int group) {
  const channels::ChannelRecord& row = config.table[channel];
  if (color_monitor) screen.SetForeground(ListColor(config, channel));
  const int first_column = group * kGroupWidth + 1;
  format::TabTo(screen, first_column);
  screen.Write(ChannelNumberText(channel));
  format::TabTo(screen, first_column + kNameOffset);
  screen.Write(row.ShortSymbolName);
  format::TabTo(screen, first_column + kValueOffset);
  screen.Write(kValueMask.Format(config.history.At(channel, 0)));
}

}  // namespace

void ShowLiveValues(screen::Screen& screen, const channels::ChannelConfiguration& config,
                    const settings::RunSettings& settings) {
  const bool color_monitor = IsColorMonitor(settings);
  for (int table_row = 0; table_row < kTableRows; ++table_row) {
    // Each row is located anew, so a row broken by a passed tab does not push the later ones down.
    screen.Locate(table_row + 1, 1);
    for (int group = 0; group < kColumnGroups; ++group) {
      WriteChannel(screen, config, color_monitor, group * kTableRows + table_row, group);
    }
    screen.EndLine();
  }
}

}  // namespace veltrane::display
