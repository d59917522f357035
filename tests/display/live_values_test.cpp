// SPDX-License-Identifier: MIT
#include "display/live_values.h"

#include <gtest/gtest.h>

#include <string>

#include "display/plot_color.h"

namespace veltrane::display {
namespace {

// Fills channels with names and values, draws the live table on a screen held in memory and reads
// back its rows, colours and cursor. Settings, channels and screen belong to the fixture; a test
// changes them first and then calls Show, which may be repeated to redraw in place. Rows are
// compared without their trailing blanks, so an empty row gives an empty string. The tests centre
// on the column limits, where a name or value that is too long moves text to another row.
std::string RowTrimmed(const screen::Screen& screen, int row) {
  std::string text = screen.RowText(row);
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// The screen mode and the monitor setting both say colour here; a test for monochrome has to
// change both.
class LiveValues : public ::testing::Test {
 protected:
  LiveValues() {
    screen_.SetMode(screen::Mode::GraphicsColor);
    settings_.MonitorMode = kColorMonitor;
  }

  // The table shows history slot 0, so the value goes there.
  void Channel(int channel, const std::string& name, float value) {
    config_.table[channel].ShortSymbolName = name;
    config_.history.At(channel, 0) = value;
  }

  void Show() { ShowLiveValues(screen_, config_, settings_); }

  screen::Screen screen_;
  channels::ChannelConfiguration config_;
  settings::RunSettings settings_;
};

// Channels run down the rows, 18 to a group, and groups start at columns 1, 21, 41 and 61. Channel
// 18 is thus the second group of row 1, and channel 9 the first group of row 10.
TEST_F(LiveValues, FourGroupsOfNumberNameAndMaskedValue) {
  Channel(0, "Heat1", 0.5F);
  Channel(18, "Gas", -5.25F);
  Channel(36, "", -12.3456F);
  Channel(54, "Flow", 999.9999F);
  Channel(9, "T9", 0.0F);
  Show();
  EXPECT_EQ(RowTrimmed(screen_, 1),
            " 0 Heat1    0.5000  18 Gas     -5.2500  36        -12.3456  54 Flow   999.9999");
  EXPECT_EQ(RowTrimmed(screen_, 10),
            " 9 T9       0.0000  27          0.0000  45          0.0000  63          0.0000");
  EXPECT_EQ(RowTrimmed(screen_, 18),
            "17          0.0000  35          0.0000  53          0.0000  71          0.0000");
  EXPECT_EQ(RowTrimmed(screen_, 19), "");
  // The cursor is left at the start of the row below the table.
  EXPECT_EQ(screen_.CursorRow(), 19);
  EXPECT_EQ(screen_.CursorColumn(), 1);
}

TEST_F(LiveValues, AValueTooWideForTheMaskShiftsTheRowUpToTheNextTab) {
  Channel(1, "", 1234.5F);   // ten characters: the next group still starts at column 21
  Channel(2, "", 99999.5F);  // eleven: the tab to column 21 ends the line, the next row redraws it
  Channel(3, "Next", 1.0F);
  Show();
  EXPECT_EQ(RowTrimmed(screen_, 2),
            " 1        %1234.500019          0.0000  37          0.0000  55          0.0000");
  EXPECT_EQ(RowTrimmed(screen_, 3), " 2        %99999.5000");
  EXPECT_EQ(RowTrimmed(screen_, 4),
            " 3 Next     1.0000  21          0.0000  39          0.0000  57          0.0000");
}

TEST_F(LiveValues, ANameOfEightCharactersPutsTheLastRowsValueOnRow19) {
  // Names start at column 4, so eight characters end at column 11, where the value should begin,
  // and the value moves down a row. On an earlier row the next channel would draw over it; the
  // last row has none after it.
  Channel(17, "LONGNAME", 2.0F);
  Show();
  EXPECT_EQ(RowTrimmed(screen_, 18), "17 LONGNAME");
  EXPECT_EQ(RowTrimmed(screen_, 19),
            "            2.0000  35          0.0000  53          0.0000  71          0.0000");
}

TEST_F(LiveValues, ARedrawReplacesTheOldTableWithoutAClear) {
  // The last group's value ends at column 78, so the old text is laid that far. Gaps between
  // groups must be overwritten as well.
  for (int row = 1; row <= kTableRows; ++row) screen_.PutText(row, 1, std::string(78, 'X'), 7, 0);
  Show();
  for (int row = 1; row <= kTableRows; ++row) {
    SCOPED_TRACE(row);
    EXPECT_EQ(screen_.RowText(row).substr(0, 78).find('X'), std::string::npos);
  }
}

TEST_F(LiveValues, ColourMonitorListsEachChannelInItsPlotColour) {
  struct Case {
    float plot_color;
    int shown;
  };
  // Colour 0 is shown as 7, and fractions are rounded with halves going to the even number: 2.5
  // gives 2, 3.5 gives 4.
  const Case cases[] = {{0.0F, 7}, {7.0F, 7}, {2.0F, 2}, {15.0F, 15},
                        {2.5F, 2}, {3.5F, 4}, {6.7F, 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "PlotColor " << c.plot_color);
    config_.table[22].PlotColor = c.plot_color;  // table row 4, group 1
    Show();
    // The table's row 4 is screen row 5, since screen rows count from 1; columns 21 to 38 are the
    // whole second group.
    for (int column = 21; column <= 38; ++column)
      EXPECT_EQ(screen_.CellAt(5, column).foreground, c.shown);
  }
}

TEST_F(LiveValues, MonochromeMonitorLeavesTheColourAlone) {
  screen_.SetMode(screen::Mode::GraphicsMono);
  settings_.MonitorMode = 0;
  screen_.SetForeground(3);
  // One channel with a plot colour and one without, as a colour monitor would treat them
  // differently.
  config_.table[0].PlotColor = 4.0F;
  config_.table[1].PlotColor = 0.0F;
  Show();
  EXPECT_EQ(screen_.CellAt(1, 1).foreground, 3);
  EXPECT_EQ(screen_.CellAt(2, 1).foreground, 3);
}

}  // namespace
}  // namespace veltrane::display
