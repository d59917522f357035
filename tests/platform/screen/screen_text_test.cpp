// SPDX-License-Identifier: MIT
// The text side of the screen model: golden screens, the cursor's wrap and scroll, direct drawing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/screen/screen.h"
#include "platform/screen/screen_text.h"

namespace veltrane::screen {
namespace {

// Covers text output on the screen model, from whole golden screens down to single cells and the
// cursor. Write and EndLine work at the cursor in the current colours and may wrap or scroll,
// whereas PutText and PutCell take an explicit position and colours and leave the cursor alone.
// After column 80 the cursor waits at column 81, and the wrap happens when the next character
// arrives. Cells hold single bytes; ScreenText and RowUtf8 turn them into UTF-8 glyphs, while
// RowText returns the raw bytes.
constexpr std::uint8_t kSmallDot = 250;

// The start-up background of the menu screen: dots column by column on a blue screen.
void PaintDots(Screen& screen) {
  screen.SetMode(Mode::Text25);
  // The colours must be set before Clear, which fills the screen with blanks in the colours
  // current at that moment.
  screen.SetColors(15, 1);
  screen.Clear();
  // Dots land in columns 2, 6, ... 78 and rows 2, 4, ... 24, which makes 20 dots on each even row.
  // Neither the last row nor column 80 is written, so nothing wraps or scrolls.
  for (int column = 2; column <= 80; column += 4) {
    for (int row = 2; row <= 25; row += 2) {
      screen.Locate(row, column);
      screen.Write(std::string(1, static_cast<char>(kSmallDot)));
    }
  }
}

TEST(ScreenText, DottedBackground) {
  Screen screen;
  PaintDots(screen);
  // Trailing blanks are dropped from each row, so the odd rows come out as bare line ends and the
  // dotted rows stop at their last dot.
  EXPECT_EQ(ScreenText(screen),
            "\n"
            " ·   ·   ·   ·   ·   ·   ·   ·   ·   ·   ·   ·   ·   ·   ·   ·   ·   ·   ·   ·\n"
            "\n"
            " ·   ·   ·   ·   ·   ·   ·   ·   ·   ·   ·   ·   ·   ·   ·   ·   ·   ·   ·   ·\n"
            "\n"
            " ·   ·   ·   ·   ·   ·   ·   ·   ·   ·   ·   ·   ·   ·   ·   ·   ·   ·   ·   ·\n"
            "\n"
            " ·   ·   ·   ·   ·   ·   ·   ·   ·   ·   ·   ·   ·   ·   ·   ·   ·   ·   ·   ·\n"
            "\n"
            " ·   ·   ·   ·   ·   ·   ·   ·   ·   ·   ·   ·   ·   ·   ·   ·   ·   ·   ·   ·\n"
            "\n"
            " ·   ·   ·   ·   ·   ·   ·   ·   ·   ·   ·   ·   ·   ·   ·   ·   ·   ·   ·   ·\n"
            "\n"
            " ·   ·   ·   ·   ·   ·   ·   ·   ·   ·   ·   ·   ·   ·   ·   ·   ·   ·   ·   ·\n"
            "\n"
            " ·   ·   ·   ·   ·   ·   ·   ·   ·   ·   ·   ·   ·   ·   ·   ·   ·   ·   ·   ·\n"
            "\n"
            " ·   ·   ·   ·   ·   ·   ·   ·   ·   ·   ·   ·   ·   ·   ·   ·   ·   ·   ·   ·\n"
            "\n"
            " ·   ·   ·   ·   ·   ·   ·   ·   ·   ·   ·   ·   ·   ·   ·   ·   ·   ·   ·   ·\n"
            "\n"
            " ·   ·   ·   ·   ·   ·   ·   ·   ·   ·   ·   ·   ·   ·   ·   ·   ·   ·   ·   ·\n"
            "\n"
            " ·   ·   ·   ·   ·   ·   ·   ·   ·   ·   ·   ·   ·   ·   ·   ·   ·   ·   ·   ·\n"
            "\n");
  EXPECT_EQ(screen.CellAt(24, 78), (Cell{kSmallDot, 15, 1}));
  EXPECT_EQ(screen.CellAt(25, 80), (Cell{' ', 15, 1}));  // the clear took the background colour
  // The last dot went to row 24, column 78, and the write left the cursor one column further on.
  EXPECT_EQ(screen.CursorRow(), 24);
  EXPECT_EQ(screen.CursorColumn(), 79);
}

TEST(ScreenText, RowTextKeepsTrailingBlanksAndRowUtf8ShowsGlyphs) {
  Screen screen;
  screen.Locate(3, 79);
  // Two bytes from column 79 fill the row exactly, so both must still be on row 3.
  screen.Write("\xFA\xC4");
  EXPECT_EQ(screen.RowText(3), std::string(78, ' ') + "\xFA\xC4");
  EXPECT_EQ(RowUtf8(screen, 3), std::string(78, ' ') + "·─");
  EXPECT_EQ(screen.RowText(26), "");  // past the last row of 25
}

// One cursor scenario: start position, text to write, whether a line end follows, and where the
// cursor must end up.
struct CursorCase {
  const char* name;
  int row;
  int column;
  std::string text;
  bool end_line;
  int expected_row;
  int expected_column;
};

// Where the cursor ends on a 25-row screen, with its lazy wrap after column 80.
TEST(ScreenText, CursorAfterWriteAndLineEnd) {
  // A full row of 80 characters leaves the cursor at 81, and a line end then moves to row 6, not
  // 7, because the pending wrap and the line end count as one move. The 81st character goes to row
  // 6, column 1 and leaves the cursor at column 2.
  const std::vector<CursorCase> cases = {
      {"text inside a row", 5, 10, "abc", false, 5, 13},
      {"a full row waits at column 81", 5, 1, std::string(80, 'x'), false, 5, 81},
      {"the next character wraps", 5, 1, std::string(81, 'x'), false, 6, 2},
      {"a line end after a full row moves one row", 5, 1, std::string(80, 'x'), true, 6, 1},
      {"a line end on the last row stays on it", 25, 7, "", true, 25, 1},
      {"a wrap on the last row stays on it", 25, 80, "ab", false, 25, 2},
      {"an empty write leaves the cursor", 9, 80, "", false, 9, 80},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    Screen screen;
    screen.Locate(test.row, test.column);
    screen.Write(test.text);
    if (test.end_line) screen.EndLine();
    EXPECT_EQ(screen.CursorRow(), test.expected_row);
    EXPECT_EQ(screen.CursorColumn(), test.expected_column);
    // Column() must agree with CursorColumn(), including the waiting value 81.
    EXPECT_EQ(screen.Column(), test.expected_column);
  }
}

TEST(ScreenText, WrapFillsTheNextRow) {
  Screen screen;
  // "a" and "b" take columns 79 and 80; "c" triggers the wrap and starts row 3.
  screen.Locate(2, 79);
  screen.Write("abcd");
  EXPECT_EQ(screen.CellAt(2, 79).character, 'a');
  EXPECT_EQ(screen.CellAt(2, 80).character, 'b');
  EXPECT_EQ(screen.CellAt(3, 1).character, 'c');
  EXPECT_EQ(screen.CellAt(3, 2).character, 'd');
}

TEST(ScreenText, ScrollDropsTheTopRowAndBlanksTheBottomInTheCurrentColours) {
  Screen screen;
  screen.SetMode(Mode::Text43);
  screen.PutText(1, 1, "top", 7, 0);
  screen.PutText(2, 1, "second", 7, 0);
  screen.PutText(43, 1, "last", 7, 0);
  screen.SetColors(14, 4);
  screen.Locate(43, 79);
  // "x" and "y" fill columns 79 and 80 of row 43, and "z" forces the wrap. On the last row that
  // scrolls, so "last" and "xy" move to row 42, and "z" opens a new row 43 blanked in colours 14
  // and 4.
  screen.Write("xyz");
  EXPECT_EQ(screen.RowText(1).substr(0, 6), "second");
  EXPECT_EQ(screen.RowText(42).substr(0, 4), "last");
  EXPECT_EQ(screen.RowText(42).substr(78), "xy");
  EXPECT_EQ(screen.CellAt(43, 1), (Cell{'z', 14, 4}));
  EXPECT_EQ(screen.CellAt(43, 2), (Cell{' ', 14, 4}));
  EXPECT_EQ(screen.CursorRow(), 43);
  EXPECT_EQ(screen.CursorColumn(), 2);
}

TEST(ScreenText, PutTextDrawsWithoutMovingTheCursorAndDropsWhatFallsOutside) {
  Screen screen;
  screen.Locate(10, 10);
  // Columns 78 to 80 take "abc"; "def" is dropped instead of wrapping as Write would do.
  screen.PutText(25, 78, "abcdef", 0, 7);
  screen.PutText(3, 0, "uv", 1, 2);  // column 0 lies outside; 'v' lands in column 1
  screen.PutText(26, 1, "gone", 1, 2);
  // Column 81 is a valid waiting place for the cursor but not a cell, so this must leave row 4
  // blank.
  screen.PutCell(4, 81, Cell{'w', 1, 2});
  EXPECT_EQ(screen.RowText(25).substr(77), "abc");
  EXPECT_EQ(screen.CellAt(25, 78), (Cell{'a', 0, 7}));
  EXPECT_EQ(screen.CellAt(3, 1), (Cell{'v', 1, 2}));
  EXPECT_EQ(screen.RowText(4), std::string(80, ' '));
  EXPECT_EQ(screen.CursorRow(), 10);
  EXPECT_EQ(screen.CursorColumn(), 10);
}

TEST(ScreenText, LocateClampsToTheScreen) {
  Screen screen;
  screen.Locate(0, 0);
  EXPECT_EQ(screen.CursorRow(), 1);
  EXPECT_EQ(screen.CursorColumn(), 1);
  // Beyond the edge the cursor goes to row 25, column 80, not to the waiting column 81 that a full
  // row gives.
  screen.Locate(30, 90);
  EXPECT_EQ(screen.CursorRow(), 25);
  EXPECT_EQ(screen.CursorColumn(), 80);
}

TEST(ScreenText, ColoursAreTakenModulo16) {
  Screen screen;
  // 17 becomes 1, and -1 becomes 15: negative colours wrap into 0 to 15, unlike the plain C++
  // remainder, which would give -1.
  screen.SetColors(17, -1);
  EXPECT_EQ(screen.Foreground(), 1);
  EXPECT_EQ(screen.Background(), 15);
  screen.SetForeground(32);
  EXPECT_EQ(screen.Foreground(), 0);
  // Explicit colours are reduced in the same way: 18 becomes 2 and 16 becomes 0.
  screen.PutText(1, 1, "a", 18, 16);
  EXPECT_EQ(screen.CellAt(1, 1), (Cell{'a', 2, 0}));
}

TEST(ScreenText, ModeChangeClearsHomesAndKeepsColours) {
  Screen screen;
  screen.SetColors(14, 1);
  screen.Locate(20, 20);
  screen.Write("x");
  // The blanks of the new mode take the colours set earlier, here 14 on 1, and the old "x" at row
  // 20, column 20 must be gone.
  screen.SetMode(Mode::Text43);
  EXPECT_EQ(screen.Rows(), 43);
  EXPECT_EQ(screen.CursorRow(), 1);
  EXPECT_EQ(screen.CursorColumn(), 1);
  EXPECT_EQ(screen.Foreground(), 14);
  EXPECT_EQ(screen.Background(), 1);
  EXPECT_EQ(screen.CellAt(20, 20), (Cell{' ', 14, 1}));
  EXPECT_EQ(screen.CellAt(43, 80), (Cell{' ', 14, 1}));
}

TEST(ScreenText, DropsTrailingBlanksOnly) {
  Screen screen;
  screen.PutText(1, 1, "\xDA\xC4\xBF", 7, 0);
  // The explicit length of 2 keeps the zero byte in the string; built from the literal alone, it
  // would end after "a". At the end of a row that byte is dropped like a blank.
  screen.PutText(2, 3, std::string("a\0", 2), 7, 0);
  // Byte 0xFF is shown as a no-break space and, although it looks empty, must survive the
  // trimming.
  screen.PutText(3, 1, "\xFF", 7, 0);
  std::string expected = "┌─┐\n  a\n\u00A0\n";
  // Each untouched row still adds its line end, so the text has 25 lines.
  for (int row = 4; row <= 25; ++row) expected += "\n";
  EXPECT_EQ(ScreenText(screen), expected);
}

}  // namespace
}  // namespace veltrane::screen
