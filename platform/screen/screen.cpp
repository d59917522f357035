// SPDX-License-Identifier: MIT
// The screen model's cells, cursor and damage: modes, clearing, writing with wrap and scroll.
#include "platform/screen/screen.h"

#include <algorithm>

namespace veltrane::screen {
namespace {

// Keeps a grid of character cells, a 1-based cursor and a set of damaged cells, and turns text
// into changes of all three. Writing at the cursor (Write, EndLine) and at a position (PutText,
// PutCell) meets in StoreCell, which applies the graphics rules and marks a cell only when it will
// look different. TakeDamage hands the marks to a front-end and clears them, so the next call
// reports only later changes. The version counter runs beside the marks and also moves with the
// cursor.
int ColorOf(int value) { return ((value % 16) + 16) % 16; }

Cell Pen(int foreground, int background) {
  // ColorOf brings any int into 0..15 before the narrowing: 17 gives 1, and -1 gives 15, because
  // the remainder of -1 is -1 until 16 is added.
  return Cell{' ', static_cast<std::uint8_t>(ColorOf(foreground)),
              static_cast<std::uint8_t>(ColorOf(background))};
}

}  // namespace

int RowsOf(Mode mode) { return mode == Mode::Text25 ? 25 : kMaxRows; }

bool IsGraphics(Mode mode) { return mode == Mode::GraphicsColor || mode == Mode::GraphicsMono; }

// Sized once for the tallest mode, so SetMode need not resize it; Rows() alone decides how much is
// in use.
Screen::Screen() : cells_(kMaxCells) { damaged_cells_.set(); }

void Screen::SetMode(Mode mode) {
  mode_ = mode;
  // Must follow the new mode_: Blank and ResetPixels both read it, and the pixel arrays get their
  // size here.
  Clear();
  mode_changed_ = true;
}

void Screen::SetColors(int foreground, int background) {
  foreground_ = ColorOf(foreground);
  background_ = ColorOf(background);
}

void Screen::SetForeground(int foreground) { foreground_ = ColorOf(foreground); }

void Screen::Clear() {
  std::fill(cells_.begin(), cells_.end(), Blank());
  ResetPixels();
  row_ = 1;
  column_ = 1;
  MarkAll();
}

void Screen::Locate(int row, int column) {
  row_ = std::clamp(row, 1, Rows());
  column_ = std::clamp(column, 1, kColumns);
  Changed();
}

void Screen::ShowCursor(bool visible) {
  cursor_visible_ = visible;
  Changed();
}

void Screen::Write(std::string_view text) {
  const Cell pen = Pen(foreground_, background_);
  for (const char byte : text) {
    // Testing before the store, not after it, lets a text that exactly fills the last row end
    // without scrolling it away.
    if (column_ > kColumns) {
      column_ = 1;
      NextRow();
    }
    Cell cell = pen;
    cell.character = static_cast<std::uint8_t>(byte);
    StoreCell(row_, column_, cell);
    ++column_;
  }
}

void Screen::EndLine() {
  column_ = 1;
  NextRow();
}

void Screen::PutText(int row, int column, std::string_view text, int foreground, int background) {
  const Cell pen = Pen(foreground, background);
  for (const char byte : text) {
    Cell cell = pen;
    cell.character = static_cast<std::uint8_t>(byte);
    PutCell(row, column++, cell);
  }
}

void Screen::PutCell(int row, int column, Cell cell) {
  // StoreCell indexes without a check, so this test keeps positions off the screen away from the
  // vector.
  if (!Contains(row, column)) return;
  cell.foreground = static_cast<std::uint8_t>(ColorOf(cell.foreground));
  cell.background = static_cast<std::uint8_t>(ColorOf(cell.background));
  StoreCell(row, column, cell);
}

const Cell& Screen::CellAt(int row, int column) const {
  // Returned by reference, so it has to outlive the call.
  static const Cell outside{};
  if (!Contains(row, column)) return outside;
  return cells_[static_cast<std::size_t>(CellIndex(row, column))];
}

std::string Screen::RowText(int row) const {
  std::string text;
  if (row < 1 || row > Rows()) return text;
  for (int column = 1; column <= kColumns; ++column) {
    text += static_cast<char>(CellAt(row, column).character);
  }
  return text;
}

Screen::Damage Screen::TakeDamage() {
  Damage damage;
  damage.mode_changed = mode_changed_;
  // Cells beyond the mode's rows may have been marked by a larger mode; they are not shown.
  for (std::size_t index = static_cast<std::size_t>(Rows()) * kColumns;
       index < damaged_cells_.size(); ++index) {
    // In Text25 this starts at index 2000, as MarkAll sets all 3440 bits whatever the mode.
    damaged_cells_.reset(index);
  }
  for (int row = 1; row <= Rows(); ++row) {
    for (int column = 1; column <= kColumns; ++column) {
      if (!damaged_cells_[static_cast<std::size_t>(CellIndex(row, column))]) continue;
      damage.rows.push_back(row);
      break;
    }
  }
  damage.cells = damaged_cells_;
  damaged_cells_.reset();
  mode_changed_ = false;
  return damage;
}

bool Screen::Contains(int row, int column) const {
  return row >= 1 && row <= Rows() && column >= 1 && column <= kColumns;
}

Cell Screen::Blank() const { return Pen(foreground_, IsGraphics(mode_) ? 0 : background_); }

void Screen::StoreCell(int row, int column, Cell cell) {
  const auto index = static_cast<std::size_t>(CellIndex(row, column));
  // Done before the comparison, so asking for another background in graphics is not a change by
  // itself.
  if (IsGraphics(mode_)) cell.background = 0;
  bool changed = cells_[index] != cell;
  // The mode test comes first because cell_has_pixels_ is empty in text modes.
  if (IsGraphics(mode_) && cell_has_pixels_[index]) {
    FillCellPixels(row, column, kNoPixel);
    cell_has_pixels_[index] = false;
    // The pixels hid the glyph, so even the same character now looks different.
    changed = true;
  }
  cells_[index] = cell;
  if (changed) damaged_cells_.set(index);
  // Moves the version even for an identical cell; Write relies on this for its cursor step.
  Changed();
}

void Screen::NextRow() {
  if (row_ < Rows()) {
    ++row_;
    Changed();
  } else {
    ScrollUp();
  }
}

void Screen::ScrollUp() {
  const auto row_cells = static_cast<std::ptrdiff_t>(kColumns);
  // Only the mode's own rows move: in Text25 this is cell 2000.
  const auto end = cells_.begin() + Rows() * row_cells;
  std::move(cells_.begin() + row_cells, end, cells_.begin());
  std::fill(end - row_cells, end, Blank());
  if (IsGraphics(mode_)) ScrollPixelsUp();
  MarkAll();
}

void Screen::MarkCell(int row, int column) {
  damaged_cells_.set(static_cast<std::size_t>(CellIndex(row, column)));
  Changed();
}

void Screen::Restore(const Screen& earlier) {
  // Saved before the assignment overwrites it. With 12 here and 9 in the copy, the larger is kept
  // and MarkAll makes it 13, so the version never goes back.
  const std::uint64_t version = version_;
  *this = earlier;
  version_ = std::max(version, earlier.version_);
  MarkAll();
}

void Screen::MarkAll() {
  damaged_cells_.set();
  Changed();
}

}  // namespace veltrane::screen
