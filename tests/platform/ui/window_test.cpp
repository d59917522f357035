// SPDX-License-Identifier: MIT
// Windows: the geometry of the one-line entry window, labels in both print modes, shadows, and the
// screen put back when a window closes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "golden.h"
#include "platform/runtime/runtime_error.h"
#include "platform/screen/screen_text.h"
#include "platform/ui/toolkit.h"
#include "queued_events.h"

namespace veltrane::ui {
namespace {

using namespace testing;  // NOLINT: the test's key shorthands
using screen::Cell;

// Draws toolkit windows on an in-memory screen and checks the resulting cells for position, colour
// and character. OpenEntryWindow builds a complete entry window that several tests share; this
// helper flattens the whole screen so that states before and after can be compared in one go.
// Window coordinates given at creation are the interior's, with the frame one cell outside, while
// labels, rules, boxes, fields and buttons are placed from 1 within that interior. Expected screen
// positions therefore come from interior start + offset - 1.
std::vector<Cell> Cells(const screen::Screen& screen) {
  std::vector<Cell> cells;
  for (int row = 1; row <= screen.Rows(); ++row) {
    for (int column = 1; column <= screen::kColumns; ++column)
      cells.push_back(screen.CellAt(row, column));
  }
  return cells;
}

class WindowTest : public ::testing::Test {
 protected:
  // The one-line entry window: interior rows 8-13, columns 20-70.
  void OpenEntryWindow(const std::string& prompt) {
    ui_.UiWindowCreate(1, 8, 20, 13, 70, WindowColours{{0, 7}, {0, 7}, 15});
    ui_.UiWindowText(1, 2, 2, prompt, PrintMode::Wrap);
    // The box has to follow the prompt: it starts in interior column 24, so a prompt from column 2
    // keeps 22 characters and whatever runs past them is covered. "Disk Write Interval-Seconds"
    // shows as "Disk Write Interval-Se".
    ui_.UiWindowInnerBox(1, 1, 24, 3, 48);
    ui_.UiFieldAdd(1, 1, 2, 25, 23, 22, "");
    ui_.UiWindowRule(1, 5);
    // Interior row 6, column 13 is screen row 8 + 6 - 1 = 13, column 20 + 13 - 1 = 32, where the
    // geometry test looks for the bracket.
    ui_.UiButtonAdd(1, 1, 6, 13, "OK", ButtonState::Default);
    ui_.UiButtonAdd(2, 1, 6, 31, "Cancel", ButtonState::Normal);
  }

  screen::Screen screen_;
  QueuedEvents events_;
  Toolkit ui_{screen_, events_};
};

TEST_F(WindowTest, EntryWindowGeometry) {
  OpenEntryWindow("Disk Write Interval-Seconds");
  EXPECT_EQ(
      screen::ScreenText(screen_),
      ScreenRows(7, {
                        "                  ┌───────────────────────────────────────────────────┐",
                        "                  │                       ┌───────────────────────┐   │",
                        "                  │ Disk Write Interval-Se│                       │   │",
                        "                  │                       └───────────────────────┘   │",
                        "                  │                                                   │",
                        "                  ├───────────────────────────────────────────────────┤",
                        "                  │            [ OK ]            [ Cancel ]           │",
                        "                  └───────────────────────────────────────────────────┘",
                    }));
  EXPECT_EQ(screen_.CellAt(13, 32), (Cell{'[', 15, 7}));  // default button: bright brackets
  EXPECT_EQ(screen_.CellAt(13, 37), (Cell{']', 15, 7}));
  EXPECT_EQ(screen_.CellAt(13, 34), (Cell{'O', 0, 7}));
  EXPECT_EQ(screen_.CellAt(13, 50), (Cell{'[', 0, 7}));  // normal button
  EXPECT_EQ(screen_.CellAt(9, 44), (Cell{' ', 0, 7}));   // the field, in the window colours
}

TEST_F(WindowTest, ShadowDarkensCellsRightAndBelowKeepingTheirCharacters) {
  screen_.SetColors(15, 1);
  screen_.Clear();
  screen_.PutText(10, 72, "ab", 15, 1);
  // With the frame on rows 7 to 14 and columns 19 to 71, the shadow is expected in columns 72 and
  // 73 on rows 8 to 15, and in columns 21 to 73 on row 15. The untouched cells lie just past those
  // edges.
  OpenEntryWindow("x");
  EXPECT_EQ(screen_.CellAt(10, 72), (Cell{'a', 8, 0}));
  EXPECT_EQ(screen_.CellAt(10, 73), (Cell{'b', 8, 0}));
  EXPECT_EQ(screen_.CellAt(15, 73), (Cell{' ', 8, 0}));  // the corner below the right strip
  EXPECT_EQ(screen_.CellAt(15, 21), (Cell{' ', 8, 0}));  // the bottom strip starts two columns in
  const std::vector<std::pair<int, int>> untouched = {{7, 72}, {15, 20}, {16, 40}, {10, 74}};
  for (const auto& [row, column] : untouched) {
    SCOPED_TRACE(std::to_string(row) + "," + std::to_string(column));
    EXPECT_EQ(screen_.CellAt(row, column), (Cell{' ', 15, 1}));
  }
}

TEST_F(WindowTest, DestroyPutsBackWhatWasUnder) {
  // Every row gets its own letter, so a cell put back in the wrong row would show.
  for (int row = 1; row <= 25; ++row)
    screen_.PutText(row, 1, std::string(80, static_cast<char>('a' + row % 26)), row % 16, 1);
  const auto before = Cells(screen_);
  OpenEntryWindow("Enter File Name");
  ui_.UiWindowCreate(2, 3, 3, 20, 30, {});
  // Window 2 overlaps window 1 and closes first, so the cells it gives back there are those of
  // window 1, which then gives back the pattern.
  ui_.UiWindowDestroy(2);
  ui_.UiWindowDestroy(1);
  EXPECT_EQ(Cells(screen_), before);
  EXPECT_EQ(ui_.UiFieldText(1), "");  // its fields went with it
  // The number 1 no longer names a window, so adding to it is an error, as is running a dialog
  // with no window open.
  EXPECT_THROW(ui_.UiButtonAdd(1, 1, 1, 1, "OK", ButtonState::Normal), runtime::RuntimeError);
  EXPECT_THROW(ui_.UiDialogRun(Focus::OnButton(1)), runtime::RuntimeError);
}

struct LabelCase {
  const char* name;
  int row;
  int column;
  std::string text;
  PrintMode mode;
  std::vector<std::string> interior;  // rows 1-3 of a 10-column interior
};

TEST_F(WindowTest, LabelsClipOrWrapAtTheRightEdge) {
  // The interior is 10 columns by 3 rows. From column 3 eight of 13 characters fit and the other
  // five go on in column 1 of the next row; from row 3, column 5 six fit and the rest has no row
  // to go to.
  const std::vector<LabelCase> cases = {
      {"fits", 1, 2, "abc", PrintMode::Wrap, {" abc      ", "          ", "          "}},
      {"wraps to column 1",
       1,
       3,
       "ABCDEFGHIJKLM",
       PrintMode::Wrap,
       {"  ABCDEFGH", "IJKLM     ", "          "}},
      {"wraps over more rows",
       1,
       1,
       "0123456789abcdefghijKL",
       PrintMode::Wrap,
       {"0123456789", "abcdefghij", "KL        "}},
      {"rows past the bottom are dropped",
       3,
       5,
       "0123456789",
       PrintMode::Wrap,
       {"          ", "          ", "    012345"}},
      {"clip cuts at the edge",
       1,
       3,
       "ABCDEFGHIJKLM",
       PrintMode::Clip,
       {"  ABCDEFGH", "          ", "          "}},
  };
  for (const LabelCase& c : cases) {
    SCOPED_TRACE(c.name);
    ui_.UiWindowCreate(1, 5, 11, 7, 20, {});
    ui_.UiWindowText(1, c.row, c.column, c.text, c.mode);
    for (int row = 1; row <= 3; ++row) {
      EXPECT_EQ(screen_.RowText(4 + row).substr(10, 10),
                c.interior[static_cast<std::size_t>(row - 1)]);
    }
    EXPECT_EQ(screen_.CellAt(5, 21), (Cell{0xB3, 0, 7}));  // the frame is left alone
    ui_.UiWindowDestroy(1);
  }
}

TEST_F(WindowTest, RuleJoinsTheFrameAndInnerBoxSitsInTheInterior) {
  ui_.UiWindowCreate(3, 4, 4, 18, 70, {});  // the frame on columns 3 and 71
  ui_.UiWindowRule(3, 14);
  ui_.UiWindowInnerBox(3, 1, 22, 3, 31);
  struct Glyph {
    int row;
    int column;
    std::uint8_t character;
  };
  // Interior row 14 is screen row 4 + 14 - 1 = 17, and the box's corners at rows 1 and 3, columns
  // 22 and 31 land on rows 4 and 6, columns 25 and 34.
  const std::vector<Glyph> glyphs = {
      {17, 3, 0xC3}, {17, 4, 0xC4}, {17, 70, 0xC4}, {17, 71, 0xB4},  // ├──┤ on screen row 17
      {4, 25, 0xDA}, {4, 34, 0xBF}, {5, 25, 0xB3},  {6, 25, 0xC0},
      {6, 34, 0xD9}, {5, 26, ' '},  {3, 25, 0xC4},  // inside the box, and the window's top frame
                                                    // above it
  };
  for (const Glyph& g : glyphs) {
    SCOPED_TRACE(std::to_string(g.row) + "," + std::to_string(g.column));
    EXPECT_EQ(screen_.CellAt(g.row, g.column), (Cell{g.character, 0, 7}));
  }
  ui_.UiWindowCursor(3, 2, 5);
  EXPECT_EQ(screen_.CursorRow(), 5);
  EXPECT_EQ(screen_.CursorColumn(), 8);
}

}  // namespace
}  // namespace veltrane::ui
