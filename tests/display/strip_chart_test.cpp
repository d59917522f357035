// SPDX-License-Identifier: MIT
#include "display/strip_chart.h"

#include <gtest/gtest.h>

#include <string>

#include "display/plot_color.h"

namespace veltrane::display {
namespace {

using channels::kHistorySlots;
using screen::kNoPixel;

// Draws the strip chart on a screen held in memory and checks its dots, its grid, the legend and
// the run summary below it. A test sets up plotted channels, changes single history slots and
// calls Draw, then reads pixels by x and y and text by row. Drawing may also write to the channel
// table, so the configuration is shared state between draws. Rows lose their trailing blanks
// before they are compared, and a blank row becomes an empty string.
std::string RowTrimmed(const screen::Screen& screen, int row) {
  std::string text = screen.RowText(row);
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

class StripChart : public ::testing::Test {
 protected:
  // These values are the ones ExpectSummaryFrom looks for, so a test that changes one of them
  // cannot use that check as it stands.
  StripChart() {
    screen_.SetMode(screen::Mode::GraphicsColor);
    settings_.MonitorMode = kColorMonitor;
    settings_.RefrigPwr = settings::kStartRefrigPwr;
    settings_.ElapsedSeconds = 3600;
    state_.JoulesIn = 120.0F;
    state_.JoulesOut = -45.5F;
    config_.history.At(channels::kJouleSumChannel, 0) = 0.25F;
  }

  // A plotted channel whose whole history lies on its centre line.
  void Plot(int channel, float color, float center, float full_scale) {
    channels::ChannelRecord& row = config_.table[channel];
    row.PlotColor = color;
    row.PlotCenter = center;
    row.PlotFullScale = full_scale;
    // With all slots on the centre line, a dot elsewhere comes from a slot that the test changed
    // afterwards.
    for (int slot = 0; slot < kHistorySlots; ++slot) config_.history.At(channel, slot) = center;
  }

  void Draw() { DrawStripChart(screen_, config_, state_, settings_, clock_); }

  // The summary takes six lines from the given row, in colour 7 whatever colour was set before,
  // and leaves the cursor on the line after them.
  void ExpectSummaryFrom(int row) {
    EXPECT_EQ(RowTrimmed(screen_, row), "06-01-1992 08:00:00");
    EXPECT_EQ(RowTrimmed(screen_, row + 1), "Time      =    3600");
    EXPECT_EQ(RowTrimmed(screen_, row + 2), "JoulesIn  =  120.00");
    EXPECT_EQ(RowTrimmed(screen_, row + 3), "JoulesOut =  -45.50");
    EXPECT_EQ(RowTrimmed(screen_, row + 4), "JSumOfRun =    0.25");
    EXPECT_EQ(RowTrimmed(screen_, row + 5), "RefrigPwr =  2.0065");
    for (int line = 0; line < 6; ++line) EXPECT_EQ(screen_.CellAt(row + line, 1).foreground, 7);
    EXPECT_EQ(screen_.CursorRow(), row + 6);
    EXPECT_EQ(screen_.CursorColumn(), 1);
  }

  screen::Screen screen_;
  channels::ChannelConfiguration config_;
  records::ScanState state_;
  settings::RunSettings settings_;
  time::VirtualClock clock_;
};

TEST_F(StripChart, ADotsHeightFollowsItsDistanceFromTheCentreAndIsPinnedToTheScreen) {
  struct Case {
    float center, full_scale, value;
    int y;
  };
  // A full scale is 100 pixels and the centre line is y 249, so y is 249 - 100 * (value - centre)
  // / full scale. For 19 with centre 10 and full scale 4 that is 249 - 225 = 24. The lower limit
  // is the band's bottom, 349, but the upper one is the screen's top, 0.
  const Case cases[] = {
      {10.0F, 4.0F, 10.0F, 249},   // the centre line
      {10.0F, 4.0F, 14.0F, 149},   // one full scale above: top of the band
      {10.0F, 4.0F, 6.0F, 349},    // one below: bottom of the band
      {10.0F, 4.0F, 2.0F, 349},    // two below: pinned
      {10.0F, 4.0F, 19.0F, 24},    // 2.25 above: over the legend rows, not pinned to the band
      {10.0F, 4.0F, 20.0F, 0},     // 2.5 above: pinned to the top of the screen
      {0.0F, 200.0F, 1.0F, 248},   // 248.5 rounds to the even row
      {0.0F, 200.0F, -1.0F, 250},  // 249.5 too
      {0.0F, -4.0F, 4.0F, 349},    // a negative full scale turns the chart over
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "centre " << c.center << " full scale " << c.full_scale
                                      << " value " << c.value);
    // Some cases put dots above the band, so each starts on an empty screen and cannot pass on a
    // dot from an earlier one.
    screen_.Clear();
    Plot(4, 2.0F, c.center, c.full_scale);
    config_.history.At(4, 0) = c.value;
    Draw();
    EXPECT_EQ(screen_.PixelAt(639, c.y), 2);
    if (c.y != 249) {
      EXPECT_EQ(screen_.PixelAt(639, 249), 0);  // erased, not drawn
    }
    // The neighbouring slot stays on the centre line, so one value moves one dot.
    EXPECT_EQ(screen_.PixelAt(637, 249), 2);  // slot 1 on the centre line
  }
}

// Slot n is at x 639 - 2n, and one pixel less for an odd colour, which lets two channels with
// equal values both be seen. Slot 5 gives 629 and 628.
TEST_F(StripChart, SlotsRunLeftTwoPixelsApartAndOddColoursOnePixelFurther) {
  Plot(0, 2.0F, 0.0F, 100.0F);
  Plot(1, 3.0F, 0.0F, 100.0F);
  config_.history.At(0, 5) = 100.0F;
  config_.history.At(1, 5) = 100.0F;
  // A value of -1 puts the oldest slot's dot one row below the centre line, at y 250.
  config_.history.At(0, kHistorySlots - 1) = -1.0F;
  config_.history.At(1, kHistorySlots - 1) = -1.0F;
  Draw();
  EXPECT_EQ(screen_.PixelAt(639, 249), 2);
  EXPECT_EQ(screen_.PixelAt(638, 249), 3);
  EXPECT_EQ(screen_.PixelAt(629, 149), 2);
  EXPECT_EQ(screen_.PixelAt(628, 149), 3);
  EXPECT_EQ(screen_.PixelAt(199, 250), 2);
  EXPECT_EQ(screen_.PixelAt(198, 250), 3);
  EXPECT_EQ(screen_.PixelAt(197, 250), 0);  // erased: no slot lies left of x 198
}

TEST_F(StripChart, NoChannelPlottedLeavesTheGridOnTheErasedBandAndTheSummaryAtRow19) {
  // This pixel lies inside the band but off the grid, so it must be erased.
  screen_.SetPixel(300, 200, 5);
  screen_.SetForeground(3);
  Draw();
  int grid = 0;
  for (int y = kBandTop; y <= kBandBottom; ++y) {
    for (int x = kBandLeft; x <= kBandRight; ++x) {
      // Grid dots start at x 198 and the band's top, 60 pixels apart across and 10 down: 8 columns
      // of 21 rows, the 168 counted below.
      const bool on_grid = x >= 198 && (x - 198) % 60 == 0 && (y - kBandTop) % 10 == 0;
      const std::uint8_t pixel = screen_.PixelAt(x, y);
      if (on_grid) ++grid;
      if (pixel != (on_grid ? 15 : 0)) FAIL() << "pixel " << x << "," << y << " is " << int{pixel};
    }
  }
  EXPECT_EQ(grid, 168);
  // The erase must not touch the column just left of the band.
  EXPECT_EQ(screen_.PixelAt(kBandLeft - 1, 200), kNoPixel);
  ExpectSummaryFrom(19);
}

TEST_F(StripChart, ThirteenChannelsGetTwelveLegendLinesAndTheSummaryAtRow32) {
  for (int channel = 0; channel < 13; ++channel) {
    // Colour, centre and full scale differ from channel to channel, so a legend line in the wrong
    // place shows in both its text and its colour.
    Plot(channel, static_cast<float>(channel + 1), static_cast<float>(-channel),
         static_cast<float>(channel + 1));
  }
  Draw();
  EXPECT_EQ(RowTrimmed(screen_, 19), "Sc  1.000 Off  0.000");
  EXPECT_EQ(RowTrimmed(screen_, 30), "Sc 12.000 Off-11.000");
  EXPECT_EQ(RowTrimmed(screen_, 31), "");
  for (int line = 0; line < 12; ++line)
    EXPECT_EQ(screen_.CellAt(19 + line, 1).foreground, line + 1);
  EXPECT_EQ(screen_.PixelAt(638, 249),
            13);  // the thirteenth is drawn all the same, last of the odd colours
  // The summary starts at 19 plus the number of plotted channels, 19 + 13 = 32, though the legend
  // stops after twelve lines and leaves row 31 blank.
  ExpectSummaryFrom(32);
}

TEST_F(StripChart, MoreThanEighteenChannelsKeepTheSummaryOnTheScreenWithoutScrolling) {
  // Row 37 is the lowest start: six lines fill rows 37 to 42 and the cursor ends on 43. Eighteen
  // channels reach it, and more do not move it.
  EXPECT_EQ(SummaryRow(18), 37);
  for (int channel = 0; channel < 20; ++channel) Plot(channel, 4.0F, 0.0F, 1.0F);
  // Text in the top row would be lost or moved if writing the summary scrolled the screen.
  screen_.PutText(1, 1, "marker", 7, 0);
  Draw();
  ExpectSummaryFrom(37);
  EXPECT_EQ(RowTrimmed(screen_, 1), "marker");
  EXPECT_EQ(screen_.PixelAt(639, 249), 4);
}

TEST_F(StripChart, MonochromeKeepsTheLegendColourAndTheDotColours) {
  screen_.SetMode(screen::Mode::GraphicsMono);
  settings_.MonitorMode = 0;
  screen_.SetForeground(3);
  Plot(2, 12.0F, 0.0F, 1.0F);
  Draw();
  // The legend keeps the colour already set, while dots still take the channel's own colour and
  // the summary is still in 7.
  EXPECT_EQ(screen_.CellAt(19, 1).foreground, 3);
  EXPECT_EQ(screen_.PixelAt(639, 249), 12);
  ExpectSummaryFrom(20);
}

TEST_F(StripChart, AFullScaleOf0IsDrawnAs1AndRepairedInTheTable) {
  Plot(6, 2.0F, 0.0F, 0.0F);
  config_.history.At(6, 0) = 1.0F;
  // The height is computed by dividing by the full scale, so 0 has to be replaced first. Taken as
  // 1, a value of 1 is one full scale above the centre, at y 149.
  Draw();
  EXPECT_EQ(config_.table[6].PlotFullScale, 1.0F);
  EXPECT_EQ(screen_.PixelAt(639, 149), 2);
  EXPECT_EQ(RowTrimmed(screen_, 19),
            "Sc  0.000 Off  0.000");  // the legend was written before the repair
  // The second draw finds the repaired value in the table, so the legend now shows it.
  Draw();
  EXPECT_EQ(RowTrimmed(screen_, 19), "Sc  1.000 Off  0.000");
}

TEST_F(StripChart, ARunClockTooWideForItsMaskIsWrittenAfterAPercentSign) {
  // The mask has seven places; this is the smallest clock that needs eight.
  settings_.ElapsedSeconds = 10'000'000;
  Draw();
  EXPECT_EQ(RowTrimmed(screen_, 20), "Time      = %10000000");
}

}  // namespace
}  // namespace veltrane::display
