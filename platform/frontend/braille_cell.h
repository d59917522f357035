// SPDX-License-Identifier: MIT
// Pixels in a text terminal: a graphics cell that holds pixels becomes one Unicode braille
// character, its 2 x 4 dots standing for the cell's 8 x 8 pixels; a cell that holds a character
// shows the character over them.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/screen/screen.h"

namespace veltrane::frontend {

struct BrailleCell {
  char32_t character = U' ';
  std::uint8_t foreground = 0;  // on background 0
  bool operator==(const BrailleCell&) const = default;
};

// None for a cell with no pixels (and in the text modes). Otherwise each dot stands for a block 4
// pixels wide and 2 high (the left and right halves of the cell, by pairs of pixel rows from the
// top) and is set when a pixel of the block has a colour other than 0, so the chart band's erased
// pixels stay dark. The character takes the colour that most of the cell's non-zero pixels have
// (the lower number on a tie); in the monochrome mode that is 15, as every lit pixel is white
// there. A cell with no dot set is a blank. The last row's bottom dots also stand for the pixel
// rows below the last cell row (y 344..349), where no cell is.
std::optional<BrailleCell> BrailleOf(const screen::Screen& screen, int row, int column);

// What a terminal cell shows for a screen cell.
struct TerminalCell {
  char32_t character = U' ';
  std::uint8_t foreground = 7;
  std::uint8_t background = 0;
  bool operator==(const TerminalCell&) const = default;
};

// A cell's character in its colours when it holds one that is not blank (text is never hidden
// by the chart's dots, which a terminal cannot show together with it); otherwise its pixels as
// braille when it has any; otherwise its blank in its colours.
TerminalCell TerminalCellOf(const screen::Screen& screen, int row, int column);

}  // namespace veltrane::frontend
