// SPDX-License-Identifier: MIT
// The graphics side of the screen model: pixels under the 8 x 8 cells, text over them, fills.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/screen/screen.h"

namespace veltrane::screen {
namespace {

// Exercises the pixel layer of a 640 x 350 graphics screen and its interplay with the 43 rows of
// text cells. Cell (row, column) covers the 8 x 8 pixels that start at x = (column - 1) * 8, y =
// (row - 1) * 8, and kNoPixel marks a pixel that is unset, which differs from colour 0. Text
// written to a cell unsets its pixels, while pixels drawn over text leave the character in place
// unless a fill covers the cell whole. The 43 rows end at y 343, so a strip of six pixel lines
// lies below them.
class GraphicsScreen : public ::testing::Test {
 protected:
  GraphicsScreen() {
    // Background 1 is set before the mode change so that the tests can show graphics cells still
    // get background 0, while foreground 7 carries over.
    screen_.SetColors(7, 1);
    screen_.SetMode(Mode::GraphicsColor);
  }

  // Whether every pixel of a cell is unset, so that its glyph shows whole.
  bool CellUnset(int row, int column) const {
    // For row 2, column 3 this scans y 8 to 15 and x 16 to 23.
    for (int y = (row - 1) * 8; y < row * 8; ++y) {
      for (int x = (column - 1) * 8; x < column * 8; ++x) {
        if (screen_.PixelAt(x, y) != kNoPixel) return false;
      }
    }
    return true;
  }

  Screen screen_;
};

TEST_F(GraphicsScreen, StartsWith43RowsOfBlanksOnBackground0AndNoPixels) {
  EXPECT_EQ(screen_.Rows(), 43);
  EXPECT_EQ(screen_.CellAt(43, 80), (Cell{' ', 7, 0}));
  EXPECT_EQ(screen_.PixelAt(0, 0), kNoPixel);
  EXPECT_EQ(screen_.PixelAt(639, 349), kNoPixel);
  EXPECT_FALSE(screen_.CellHasPixels(1, 1));
}

TEST_F(GraphicsScreen, TextReplacesTheWholeCellUnderIt) {
  // Covers the whole surface, so that the write must unset pixels in its own cell and the
  // neighbours can prove that theirs stay.
  screen_.FillRect(0, 0, 639, 349, 4);
  screen_.SetColors(14, 3);
  screen_.Locate(2, 3);
  screen_.Write("A");
  EXPECT_EQ(screen_.CellAt(2, 3), (Cell{'A', 14, 0}));
  EXPECT_FALSE(screen_.CellHasPixels(2, 3));
  EXPECT_TRUE(CellUnset(2, 3));
  EXPECT_TRUE(screen_.CellHasPixels(2, 4));
  EXPECT_EQ(screen_.PixelAt(15, 8), 4);   // the cell to the left keeps its pixels
  EXPECT_EQ(screen_.PixelAt(16, 16), 4);  // and so does the one below
}

TEST_F(GraphicsScreen, PutTextReplacesCellsOnBackground0Too) {
  screen_.SetPixel(0, 0, 9);
  screen_.PutText(1, 1, "B", 12, 5);
  EXPECT_EQ(screen_.CellAt(1, 1), (Cell{'B', 12, 0}));
  EXPECT_EQ(screen_.PixelAt(0, 0), kNoPixel);
}

TEST_F(GraphicsScreen, PixelsOverTextKeepTheCharacterAndTheRestOfTheGlyph) {
  screen_.Locate(1, 1);
  screen_.Write("AB");
  // 25 modulo 16 is 9, the colour read back below.
  screen_.SetPixel(3, 3, 25);  // colour taken modulo 16
  EXPECT_EQ(screen_.PixelAt(3, 3), 9);
  EXPECT_EQ(screen_.PixelAt(4, 3), kNoPixel);
  EXPECT_TRUE(screen_.CellHasPixels(1, 1));
  EXPECT_FALSE(screen_.CellHasPixels(1, 2));
  EXPECT_EQ(screen_.CellAt(1, 1).character, 'A');
}

TEST_F(GraphicsScreen, PixelsOutsideTheSurfaceAreIgnored) {
  screen_.SetPixel(-1, 0, 5);
  screen_.SetPixel(640, 0, 5);
  screen_.SetPixel(0, 350, 5);
  screen_.SetPixel(0, -1, 5);
  // Looks through the whole grid, because a coordinate that wrapped round instead of being dropped
  // would set a pixel in some other cell.
  for (int row = 1; row <= 43; ++row) {
    for (int column = 1; column <= 80; ++column) ASSERT_FALSE(screen_.CellHasPixels(row, column));
  }
  EXPECT_EQ(screen_.PixelAt(-1, 0), kNoPixel);
}

struct FillCase {
  const char* name;
  int x0, y0, x1, y1;
  // The filled rectangle after clipping: its corners are set, the pixels just outside are not.
  int left, top, right, bottom;
};

TEST_F(GraphicsScreen, FillRectIncludesBothCornersAndClips) {
  const std::vector<FillCase> cases = {
      {"inside", 10, 20, 30, 40, 10, 20, 30, 40},
      {"corners in either order", 30, 40, 10, 20, 10, 20, 30, 40},
      {"a single pixel", 5, 6, 5, 6, 5, 6, 5, 6},
      {"clipped at the top left", -20, -5, 3, 4, 0, 0, 3, 4},
      {"clipped at the bottom right", 630, 340, 700, 400, 630, 340, 639, 349},
      {"the chart band", 178, 149, 639, 349, 178, 149, 639, 349},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    // A fresh screen for each case keeps the pixels of earlier fills from reaching the "just
    // outside" checks.
    Screen screen_under_test;
    screen_under_test.SetMode(Mode::GraphicsMono);
    screen_under_test.FillRect(test.x0, test.y0, test.x1, test.y1, 2);
    for (const int x : {test.left, test.right}) {
      for (const int y : {test.top, test.bottom}) EXPECT_EQ(screen_under_test.PixelAt(x, y), 2);
    }
    // Where the rectangle touches an edge, the neighbour lies off the surface, and PixelAt is
    // expected to give kNoPixel there as well.
    EXPECT_EQ(screen_under_test.PixelAt(test.left - 1, test.top), kNoPixel);
    EXPECT_EQ(screen_under_test.PixelAt(test.right + 1, test.bottom), kNoPixel);
    EXPECT_EQ(screen_under_test.PixelAt(test.left, test.top - 1), kNoPixel);
    EXPECT_EQ(screen_under_test.PixelAt(test.right, test.bottom + 1), kNoPixel);
  }
}

TEST_F(GraphicsScreen, FillRectOutsideTheSurfaceDrawsNothing) {
  // Both rectangles lie wholly outside, one just right of x 639 and one just above y 0; clamping
  // their corners instead of rejecting them would colour the edge pixels checked below.
  screen_.FillRect(640, 0, 700, 10, 3);
  screen_.FillRect(0, -10, 10, -1, 3);
  EXPECT_EQ(screen_.PixelAt(639, 0), kNoPixel);
  EXPECT_EQ(screen_.PixelAt(0, 0), kNoPixel);
  EXPECT_FALSE(screen_.CellHasPixels(1, 80));
}

struct CoverCase {
  int row;
  int column;
  bool keeps_character;
};

// Erasing the chart band (x 178..639, y 149..349) removes the characters of the cells it covers
// whole only: row 19 starts at y 144 and column 23 at x 176, so both are covered in part.
TEST_F(GraphicsScreen, FillingACellWholeRemovesItsCharacter) {
  // Eight characters from column 21 fill columns 21 to 28, on both sides of the band's left edge.
  for (int row = 18; row <= 43; ++row) screen_.PutText(row, 21, "xxxxxxxx", 7, 0);
  // Colour 0 still counts as a set pixel, so CellHasPixels must be true for the cells the fill
  // touches even though it draws in the background colour.
  screen_.FillRect(178, 149, 639, 349, 0);
  const std::vector<CoverCase> cases = {
      {18, 24, true},  {19, 24, true},  {20, 22, true}, {20, 23, true},
      {20, 24, false}, {43, 28, false}, {19, 22, true},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(testing::Message() << "row " << test.row << " column " << test.column);
    EXPECT_EQ(screen_.CellAt(test.row, test.column).character, test.keeps_character ? 'x' : ' ');
    // Partly covered cells have pixels too: row 19 spans y 144 to 151 and is touched from y 149,
    // and column 23 spans x 176 to 183 and is touched from x 178.
    EXPECT_EQ(screen_.CellHasPixels(test.row, test.column), test.row >= 19 && test.column >= 23);
  }
}

TEST_F(GraphicsScreen, ScrollingMovesThePixelsWithTheirCells) {
  screen_.SetPixel(5, 10, 6);   // row 2
  screen_.SetPixel(7, 343, 6);  // row 43
  screen_.SetPixel(9, 346, 6);  // below the last cell row
  screen_.Locate(43, 1);
  // A line end on the last row scrolls by one cell, so pixels move up 8 lines: y 10 becomes 2 and
  // y 343 becomes 335.
  screen_.EndLine();
  EXPECT_EQ(screen_.PixelAt(5, 2), 6);
  EXPECT_EQ(screen_.PixelAt(5, 10), kNoPixel);
  EXPECT_EQ(screen_.PixelAt(7, 335), 6);
  EXPECT_TRUE(screen_.CellHasPixels(1, 1));
  EXPECT_TRUE(screen_.CellHasPixels(42, 1));
  EXPECT_FALSE(screen_.CellHasPixels(43, 1));
  EXPECT_TRUE(CellUnset(43, 1));
  // The strip from y 344 to 349 belongs to no text row and does not take part in the scroll.
  EXPECT_EQ(screen_.PixelAt(9, 346), 6);
}

TEST_F(GraphicsScreen, ClearUsesBackground0AndUnsetsEveryPixel) {
  screen_.FillRect(0, 0, 639, 349, 12);
  screen_.SetColors(15, 1);
  screen_.Clear();
  EXPECT_EQ(screen_.CellAt(10, 10), (Cell{' ', 15, 0}));
  EXPECT_EQ(screen_.PixelAt(100, 100), kNoPixel);
  EXPECT_EQ(screen_.PixelAt(639, 349), kNoPixel);
  EXPECT_FALSE(screen_.CellHasPixels(10, 10));
}

TEST(TextScreenPixels, AreIgnored) {
  for (const Mode mode : {Mode::Text25, Mode::Text43}) {
    SCOPED_TRACE(static_cast<int>(mode));
    Screen screen;
    screen.SetMode(mode);
    screen.SetPixel(0, 0, 3);
    screen.FillRect(0, 0, 639, 349, 3);
    EXPECT_EQ(screen.PixelAt(0, 0), kNoPixel);
    EXPECT_FALSE(screen.CellHasPixels(1, 1));
    EXPECT_EQ(screen.CellAt(1, 1).character, ' ');
  }
}

TEST(TextScreenPixels, LeavingGraphicsDropsThePixels) {
  Screen screen;
  screen.SetMode(Mode::GraphicsColor);
  screen.SetPixel(0, 0, 3);
  screen.SetMode(Mode::Text25);
  // The return to graphics is what makes the check meaningful, since a text mode reports kNoPixel
  // anyway.
  screen.SetMode(Mode::GraphicsColor);
  EXPECT_EQ(screen.PixelAt(0, 0), kNoPixel);
}

}  // namespace
}  // namespace veltrane::screen
