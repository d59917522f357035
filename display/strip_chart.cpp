// SPDX-License-Identifier: MIT
// The strip chart is erased and redrawn whole on every call, never scrolled. Every channel whose
// PlotColor is above 0 becomes a row of 221 dots: the newest value (history slot 0) at the right
// edge and each older slot two pixels further left, channels of odd colours one pixel left of the
// even ones so that two neighbours interleave instead of hiding each other. A dot's height is
// 249 - 100 (value - PlotCenter) / PlotFullScale, so one full scale spans half the 200-pixel band;
// it is pinned to the screen (rows 0..349) rather than to the band, which lets values up to about
// 2.5 full scales above the centre show over the legend rows and the live table. The grid goes on
// top of the dots. Left of the band the first twelve plotted channels get a legend line each
// (rows 19..30), and the six-line summary follows one row below the last plotted channel's place.
#include "display/strip_chart.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "display/plot_color.h"
#include "platform/format/print_mask.h"

namespace veltrane::display {

namespace {

using channels::ChannelRecord;
using channels::ValueHistory;

constexpr int kGridLeft = 198;
constexpr int kGridStepX = 60;
constexpr int kGridStepY = 10;
constexpr int kGridColor = 15;
constexpr int kSummaryColor = 7;
constexpr double kPixelsPerFullScale = 100.0;

const format::PrintMask kLegendMask("Sc###.### Off###.###");
const format::PrintMask kTimeMask("Time      = #######");
const format::PrintMask kJoulesInMask("JoulesIn  = ####.##");
const format::PrintMask kJoulesOutMask("JoulesOut = ####.##");
const format::PrintMask kJouleSumMask("JSumOfRun = ####.##");
const format::PrintMask kRefrigPwrMask("RefrigPwr = ##.####");

// The pixel row of a value; worked in double, kept as a single, pinned, then rounded to the nearest
// row (halves to even). A NaN, which only a hand-made history can hold, pins to the top as well.
int DotRow(float value, float center, float full_scale) {
  const double s = full_scale;
  float y = static_cast<float>(-(value / s) * kPixelsPerFullScale +
                               (center / s) * kPixelsPerFullScale + kMiddleRow);
  if (y > static_cast<float>(kBandBottom)) y = static_cast<float>(kBandBottom);
  if (!(y >= 0.0F)) y = 0.0F;
  return static_cast<int>(std::nearbyint(y));
}

void DrawChannel(screen::Screen& screen, ChannelRecord& row, const ValueHistory& history,
                 int channel, int color) {
  if (row.PlotFullScale == 0.0F) row.PlotFullScale = 1.0F;
  const int newest_x = kBandRight - color % 2;
  for (int slot = 0; slot < channels::kHistorySlots; ++slot) {
    screen.SetPixel(newest_x - 2 * slot,
                    DotRow(history.At(channel, slot), row.PlotCenter, row.PlotFullScale), color);
  }
}

// Written before the full scale is repaired, so a 0 shows once as 0.
void WriteLegendLine(screen::Screen& screen, const ChannelRecord& row, int text_row, int color,
                     bool color_monitor) {
  screen.Locate(text_row, 1);
  if (color_monitor) screen.SetForeground(color);
  const std::array<double, 2> values = {row.PlotFullScale, row.PlotCenter};
  screen.Write(kLegendMask.Format(values));
}

void DrawGrid(screen::Screen& screen) {
  for (int x = kGridLeft; x <= kBandRight; x += kGridStepX) {
    for (int y = kBandTop; y <= kBandBottom; y += kGridStepY) screen.SetPixel(x, y, kGridColor);
  }
}

void WriteLine(screen::Screen& screen, const std::string& text) {
  screen.Write(text);
  screen.EndLine();
}

void WriteSummary(screen::Screen& screen, int first_row,
                  const channels::ChannelConfiguration& config, const records::ScanState& state,
                  const settings::RunSettings& settings, const time::Clock& clock) {
  screen.Locate(first_row, 1);
  screen.SetForeground(kSummaryColor);
  WriteLine(screen, clock.DateText() + " " + clock.TimeText());
  WriteLine(screen, kTimeMask.Format(settings.ElapsedSeconds));
  WriteLine(screen, kJoulesInMask.Format(state.JoulesIn));
  WriteLine(screen, kJoulesOutMask.Format(state.JoulesOut));
  WriteLine(screen, kJouleSumMask.Format(config.history.At(channels::kJouleSumChannel, 0)));
  WriteLine(screen, kRefrigPwrMask.Format(settings.RefrigPwr));
}

}  // namespace

int SummaryRow(int plotted) { return std::min(kFirstLegendRow + plotted, kLastSummaryStartRow); }

void DrawStripChart(screen::Screen& screen, channels::ChannelConfiguration& config,
                    const records::ScanState& state, const settings::RunSettings& settings,
                    const time::Clock& clock) {
  screen.FillRect(kBandLeft, kBandTop, kBandRight, kBandBottom, 0);
  const bool color_monitor = IsColorMonitor(settings);
  int plotted = 0;
  for (int channel = 0; channel < channels::kDisplayedChannelCount; ++channel) {
    ChannelRecord& row = config.table[channel];
    if (!(row.PlotColor > 0.0F)) continue;
    const int color = ChannelColorNumber(config, channel);
    if (plotted < kLegendLines)
      WriteLegendLine(screen, row, kFirstLegendRow + plotted, color, color_monitor);
    ++plotted;
    DrawChannel(screen, row, config.history, channel, color);
  }
  DrawGrid(screen);
  WriteSummary(screen, SummaryRow(plotted), config, state, settings, clock);
}

}  // namespace veltrane::display
