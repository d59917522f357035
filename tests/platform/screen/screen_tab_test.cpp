// SPDX-License-Identifier: MIT
// The tab rule over the screen: the blanks it writes replace old text, and its line end follows the
// screen's lazy wrap and scroll.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/format/text_sink.h"
#include "platform/screen/screen.h"

namespace veltrane::screen {
namespace {

const std::string kDigits = [] {
  std::string digits;
  for (int i = 0; i < 8; ++i) digits += "1234567890";
  return digits;
}();

struct TabCase {
  const char* name;
  int row;
  int column;
  std::string before;  // written at the cursor before the tab
  int tab;
  int expected_row;
  int expected_column;
  int shown_row;
  std::string shown_start;  // the start of that row afterwards
};

TEST(ScreenTab, TabRuleOverTheScreen) {
  const std::vector<TabCase> cases = {
      {"ahead: blanks replace old text", 3, 3, "", 7, 3, 7, 3, "12    7890"},
      {"passed: ends the line and blanks the new row", 3, 10, "", 4, 4, 4, 4, "   4567890"},
      {"after a full row: one line end", 3, 1, kDigits, 11, 4, 11, 4, "          1"},
      {"passed on the last row: scrolls", 25, 10, "", 5, 25, 5, 25, std::string(10, ' ')},
      {"to column 0: as to column 1", 5, 5, "", 0, 6, 1, 6, "1234567890"},
      {"to the cursor's own column: nothing", 5, 5, "", 5, 5, 5, 5, "1234567890"},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    Screen screen;
    for (int row = 1; row <= 25; ++row) screen.PutText(row, 1, kDigits, 7, 0);
    screen.Locate(test.row, test.column);
    screen.Write(test.before);
    format::TabTo(screen, test.tab);
    EXPECT_EQ(screen.CursorRow(), test.expected_row);
    EXPECT_EQ(screen.CursorColumn(), test.expected_column);
    EXPECT_EQ(screen.RowText(test.shown_row).substr(0, test.shown_start.size()), test.shown_start);
  }
}

// A name too long for its field pushes the value to the same column of the next row.
TEST(ScreenTab, LongNameSendsTheValueToTheNextRow) {
  Screen screen;
  screen.SetMode(Mode::GraphicsColor);
  screen.Locate(1, 1);
  format::TabTo(screen, 4);
  screen.Write("LONGNAME");
  format::TabTo(screen, 11);
  screen.Write("  1.0000");
  EXPECT_EQ(screen.RowText(1).substr(0, 12), "   LONGNAME ");
  EXPECT_EQ(screen.RowText(2).substr(0, 18), "            1.0000");
}

}  // namespace
}  // namespace veltrane::screen
