// SPDX-License-Identifier: MIT
// What a graphics cell with pixels shows in a terminal: its braille dots and their colour.
#include "platform/frontend/braille_cell.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <vector>

namespace veltrane::frontend {

// Checks what a terminal shows for one cell of a Screen: BrailleOf turns the cell's pixels into a
// braille character and a colour, and TerminalCellOf chooses between that and the cell's own
// character. Each test sets the mode, draws pixels and text in a given order and then asks for
// cells. That order matters, since text and pixels share the cell. The PrintTo functions make
// GoogleTest show cells readably when a comparison fails.
inline void PrintTo(const BrailleCell& cell, std::ostream* out) {
  *out << "U+" << std::hex << static_cast<unsigned>(cell.character) << std::dec << " in colour "
       << static_cast<int>(cell.foreground);
}

namespace {

using screen::Mode;

// Coordinates count from 0, unlike rows and columns, which count from 1: pixel 0,0 lies in row 1,
// column 1. Colour 0 is an erased pixel.
struct Pixel {
  int x;
  int y;
  int color;
};

struct BrailleCase {
  const char* name;
  Mode mode;
  std::vector<Pixel> pixels;  // set in order
  int row;
  int column;
  // Empty when the cell has no pixels to show and its character stands. That differs from
  // BrailleCell{}, the result for a cell whose pixels were drawn but are all erased.
  std::optional<BrailleCell> expected;
};

TEST(BrailleCell, DrawsEachBlockOfPixelsAsADot) {
  // A cell is 8 × 8 pixels, and each dot stands for a block 4 wide and 2 high. The character is
  // U+2800 plus one bit for each dot: 1, 2, 4 and 40 hex down the left half, 8, 10, 20 and 80 hex
  // down the right. Pixel 157,250 lies in column 157 / 8 + 1 = 20 and row 250 / 8 + 1 = 32, at 5,2
  // inside the cell: right half, second pair, so U+2810.
  const BrailleCase cases[] = {
      {"top left pixel: dot 1", Mode::GraphicsColor, {{0, 0, 2}}, 1, 1, BrailleCell{U'\u2801', 2}},
      {"any pixel of the 4 x 2 block",
       Mode::GraphicsColor,
       {{3, 1, 2}},
       1,
       1,
       BrailleCell{U'\u2801', 2}},
      {"right half: dot 4", Mode::GraphicsColor, {{4, 0, 2}}, 1, 1, BrailleCell{U'\u2808', 2}},
      {"third pixel pair: dot 3",
       Mode::GraphicsColor,
       {{0, 5, 2}},
       1,
       1,
       BrailleCell{U'\u2804', 2}},
      {"bottom left: dot 7", Mode::GraphicsColor, {{1, 6, 2}}, 1, 1, BrailleCell{U'\u2840', 2}},
      {"bottom right: dot 8", Mode::GraphicsColor, {{7, 7, 2}}, 1, 1, BrailleCell{U'\u2880', 2}},
      {"right half, second pair, away from the corner: dot 5",
       Mode::GraphicsColor,
       {{157, 250, 5}},
       32,
       20,
       BrailleCell{U'\u2810', 5}},
      {"a trace row across the cell",
       Mode::GraphicsColor,
       {{632, 249, 2}, {634, 249, 2}, {636, 249, 2}, {638, 249, 2}},
       32,
       80,
       BrailleCell{U'\u2809', 2}},
      {"erased pixels are no dots",
       Mode::GraphicsColor,
       {{0, 0, 0}, {5, 7, 0}},
       1,
       1,
       BrailleCell{}},
      {"the most used colour",
       Mode::GraphicsColor,
       {{0, 0, 15}, {1, 0, 2}, {2, 0, 2}},
       1,
       1,
       BrailleCell{U'\u2801', 2}},
      {"a tie goes to the lower colour",
       Mode::GraphicsColor,
       {{0, 0, 9}, {7, 7, 3}},
       1,
       1,
       BrailleCell{U'\u2881', 3}},
      {"monochrome dots are white",
       Mode::GraphicsMono,
       {{0, 0, 2}},
       1,
       1,
       BrailleCell{U'\u2801', 15}},
      {"below the last cell row: the last row's bottom dots",
       Mode::GraphicsColor,
       {{200, 349, 10}},
       43,
       26,
       BrailleCell{U'\u2840', 10}},
      {"no pixels: the character shows", Mode::GraphicsColor, {}, 1, 1, std::nullopt},
      {"pixels of the next cell", Mode::GraphicsColor, {{8, 0, 2}}, 1, 1, std::nullopt},
      {"text mode", Mode::Text43, {{0, 0, 2}}, 1, 1, std::nullopt},
  };
  for (const BrailleCase& c : cases) {
    SCOPED_TRACE(c.name);
    screen::Screen screen;
    screen.SetMode(c.mode);
    for (const Pixel& pixel : c.pixels) screen.SetPixel(pixel.x, pixel.y, pixel.color);
    // In the case below the last row, 43 rows of 8 pixels reach only to y = 343. Pixel y = 349 is
    // 13 below the top of row 43, past its 8 lines, and is drawn with that row's bottom dots, so
    // it is not lost.
    EXPECT_EQ(BrailleOf(screen, c.row, c.column), c.expected);
  }
}

TEST(BrailleCell, AFilledCellHasEveryDotAndTextTakesItsCellBack) {
  screen::Screen screen;
  screen.SetMode(Mode::GraphicsColor);
  // Fills the first two cells of row 1, so that the second can show what the first would have been
  // without the text.
  screen.FillRect(0, 0, 15, 7, 6);
  // Must come after the fill: text written over pixels removes them from its cell, and the
  // neighbouring cell keeps its eight dots, U+2800 + FF hex.
  screen.PutText(1, 1, "A", 7, 0);
  EXPECT_EQ(BrailleOf(screen, 1, 1), std::nullopt);
  EXPECT_EQ(BrailleOf(screen, 1, 2), (BrailleCell{U'\u28FF', 6}));
}

}  // namespace
}  // namespace veltrane::frontend

namespace veltrane::frontend {

// Beside the type (not in the unnamed namespace), where GoogleTest's printer finds it.
inline void PrintTo(const TerminalCell& cell, std::ostream* out) {
  *out << "U+" << std::hex << static_cast<unsigned>(cell.character) << std::dec << " "
       << static_cast<int>(cell.foreground) << " on " << static_cast<int>(cell.background);
}

namespace {

// One cell at row 1, column 1, given a character first and pixels afterwards, with what the
// terminal must then show there.
struct TerminalCellCase {
  const char* name;
  screen::Mode mode;
  unsigned char character;    // written first, in colour 14 on 1
  std::vector<Pixel> pixels;  // then these, as the chart draws over the live table
  TerminalCell expected;
};

TEST(TerminalCell, TextShowsOverPixelsDrawnAfterItAndDotsOnlyWhereThereIsNoText) {
  // Where there is text, its own colour 14 wins over the colour of the trace; a blank or a NUL
  // counts as no text and gives way to the dots in their colour. In the graphics mode the
  // background comes out as 0 although the cell was written on 1, while the text mode keeps the 1.
  // Character FA hex is the middle dot of code page 437, U+00B7.
  const TerminalCellCase cases[] = {
      {"a letter under a trace", Mode::GraphicsColor, 'T', {{1, 3, 2}, {5, 3, 2}}, {U'T', 14, 0}},
      {"a decimal point under a trace", Mode::GraphicsColor, '.', {{4, 7, 12}}, {U'.', 14, 0}},
      {"a code page 437 symbol under a trace",
       Mode::GraphicsColor,
       0xFA,
       {{0, 0, 2}},
       {U'\u00B7', 14, 0}},
      {"a blank under a trace: the dots", Mode::GraphicsColor, ' ', {{0, 0, 2}}, {U'\u2801', 2, 0}},
      {"a NUL under a trace: the dots", Mode::GraphicsColor, 0x00, {{0, 0, 2}}, {U'\u2801', 2, 0}},
      {"a blank without pixels", Mode::GraphicsColor, ' ', {}, {U' ', 14, 0}},
      {"text in a text mode keeps its background", Mode::Text43, 'T', {}, {U'T', 14, 1}},
  };
  for (const TerminalCellCase& c : cases) {
    SCOPED_TRACE(c.name);
    screen::Screen screen;
    screen.SetMode(c.mode);
    // The character goes in before the pixels on purpose: in the opposite order it could clear
    // them, and the case would no longer have both in one cell.
    screen.PutCell(1, 1, {c.character, 14, 1});
    for (const Pixel& pixel : c.pixels) screen.SetPixel(pixel.x, pixel.y, pixel.color);
    EXPECT_EQ(TerminalCellOf(screen, 1, 1), c.expected);
  }
}

}  // namespace
}  // namespace veltrane::frontend
