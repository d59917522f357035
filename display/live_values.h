// SPDX-License-Identifier: MIT
// The live value table of the run display: channels 0..71 with their current values, in 18 rows of
// four column groups on text rows 1..18.
#pragma once

#include "channels/constants_file.h"
#include "platform/screen/screen.h"
#include "settings/run_settings.h"

namespace veltrane::display {

inline constexpr int kTableRows = 18;

// Redraws the whole table through the text cursor from history slot 0: per channel its number in
// two characters, ShortSymbolName and the value with the mask "###.####", each field tabbed to its
// column, so a redraw overwrites the last one without a clear. On a colour monitor each channel is
// written in its PlotColor (0 and 7 give light grey); on a monochrome one the colour is left alone.
// A value too wide for the mask ("%" and the whole number) or a long name shifts the rest of the
// row, and a tab to a column already passed ends the line, as the tab rule says.
void ShowLiveValues(screen::Screen& screen, const channels::ChannelConfiguration& config,
                    const settings::RunSettings& settings);

}  // namespace veltrane::display
