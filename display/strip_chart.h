// SPDX-License-Identifier: MIT
// The strip chart of the run display, with its legend and the energy-balance summary.
#pragma once

#include "channels/constants_file.h"
#include "platform/screen/screen.h"
#include "platform/time/clock.h"
#include "records/scan_computations.h"
#include "settings/run_settings.h"

namespace veltrane::display {

// Band of the chart, in pixels, both edges included.
inline constexpr int kBandLeft = 178;
inline constexpr int kBandTop = 149;
inline constexpr int kBandRight = 639;
inline constexpr int kBandBottom = 349;
inline constexpr int kMiddleRow = 249;

inline constexpr int kFirstLegendRow = 19;
inline constexpr int kLegendLines = 12;          // rows 19..30
inline constexpr int kLastSummaryStartRow = 37;  // see SummaryRow

// The summary block's first text row with `plotted` channels plotted: 19 + plotted, kept at row 37
// at most, so that its six lines end on row 42 and the line end after the last one moves the cursor
// to row 43 without scrolling the run display (row 38 would put the last line on row 43, whose
// line end would scroll the chart and the table up a row). Only more than 18 plotted channels move
// the block; it then overlaps nothing, since the legend stops at row 30.
int SummaryRow(int plotted);

// Erases the band and redraws it whole from the history, then the legend and the summary block,
// and leaves the text cursor after the block. A PlotFullScale of 0 is replaced by 1 in the table.
// The caller has switched the screen to the run display's graphics mode. On a monochrome monitor
// the dots keep their colour numbers and the legend is written in the current colour; the summary
// is colour 7 on both.
void DrawStripChart(screen::Screen& screen, channels::ChannelConfiguration& config,
                    const records::ScanState& state, const settings::RunSettings& settings,
                    const time::Clock& clock);

}  // namespace veltrane::display
