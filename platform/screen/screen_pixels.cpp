// SPDX-License-Identifier: MIT
// The screen model's graphics surface: pixels under the 8 x 8 cells, set, filled, scrolled.
#include <algorithm>

#include "platform/screen/screen.h"

namespace veltrane::screen {
namespace {

// Keeps one colour byte for each pixel and one flag for each cell that tells whether drawing lies
// over its character. SetPixel and FillRect write the bytes and then bring flags and damage up to
// date, FillRect through PixelsSet. Both arrays have content only in graphics modes, once
// ResetPixels has sized them, so the public methods here test the mode before they index. The 350
// pixel rows are not a whole number of cells: rows 344 to 349 have no flag and count as damage to
// row 43.
constexpr int kCellRows = kMaxRows;
constexpr int kCellAreaHeight = kCellRows * kCellPixels;  // pixel rows 344..349 belong to no cell

std::size_t PixelIndex(int x, int y) {
  return static_cast<std::size_t>(y) * kPixelWidth + static_cast<std::size_t>(x);
}

bool OnSurface(int x, int y) { return x >= 0 && x < kPixelWidth && y >= 0 && y < kPixelHeight; }

std::uint8_t PixelColor(int color) { return static_cast<std::uint8_t>(((color % 16) + 16) % 16); }

// The text row of a pixel row; the rows below the last cell count with the last row.
int RowOfPixel(int y) { return std::min(y / kCellPixels + 1, kCellRows); }

}  // namespace

void Screen::SetPixel(int x, int y, int color) {
  if (!IsGraphics(mode_) || !OnSurface(x, y)) return;
  pixels_[PixelIndex(x, y)] = PixelColor(color);
  // For y 347 the division gives row 44, which RowOfPixel brings down to 43; the flag of that cell
  // stays as it was, since the pixel lies below it.
  const int row = RowOfPixel(y);
  const int column = x / kCellPixels + 1;
  if (y < kCellAreaHeight)
    cell_has_pixels_[static_cast<std::size_t>(CellIndex(row, column))] = true;
  MarkCell(row, column);
}

void Screen::FillRect(int x0, int y0, int x1, int y1, int color) {
  if (!IsGraphics(mode_)) return;
  if (x0 > x1) std::swap(x0, x1);
  if (y0 > y1) std::swap(y0, y1);
  // Clipping needs the corners in order. A rectangle wholly outside comes out inverted, as x
  // 700..800 becomes 700..639, and the test below drops it.
  x0 = std::max(x0, 0);
  y0 = std::max(y0, 0);
  x1 = std::min(x1, kPixelWidth - 1);
  y1 = std::min(y1, kPixelHeight - 1);
  if (x0 > x1 || y0 > y1) return;
  for (int y = y0; y <= y1; ++y) {
    const auto begin = pixels_.begin() + static_cast<std::ptrdiff_t>(PixelIndex(x0, y));
    std::fill(begin, begin + (x1 - x0 + 1), PixelColor(color));
  }
  PixelsSet(x0, y0, x1, y1);
}

std::uint8_t Screen::PixelAt(int x, int y) const {
  if (!IsGraphics(mode_) || !OnSurface(x, y)) return kNoPixel;
  return pixels_[PixelIndex(x, y)];
}

bool Screen::CellHasPixels(int row, int column) const {
  if (!IsGraphics(mode_) || !Contains(row, column)) return false;
  return cell_has_pixels_[static_cast<std::size_t>(CellIndex(row, column))];
}

// Needs corners in order and inside the surface, as FillRect leaves them. Flags and damage take
// separate passes because their rows differ: a fill of y 345..349 starts at row 44, past last_row
// 43, and flags nothing, yet it marks row 43.
void Screen::PixelsSet(int x0, int y0, int x1, int y1) {
  const int last_row = std::min(y1, kCellAreaHeight - 1) / kCellPixels + 1;
  for (int row = y0 / kCellPixels + 1; row <= last_row; ++row) {
    // Row 2 holds pixel rows 8..15, so a fill of y 8..15 covers it and one of y 9..15 does not.
    const bool rows_covered = y0 <= (row - 1) * kCellPixels && y1 >= row * kCellPixels - 1;
    for (int column = x0 / kCellPixels + 1; column <= x1 / kCellPixels + 1; ++column) {
      const auto index = static_cast<std::size_t>(CellIndex(row, column));
      cell_has_pixels_[index] = true;
      // A cell painted over whole no longer shows its character.
      if (rows_covered && x0 <= (column - 1) * kCellPixels && x1 >= column * kCellPixels - 1) {
        // Without this, CellAt and RowText would still report the hidden character; the cell's
        // colours stay.
        cells_[index].character = ' ';
      }
    }
  }
  for (int row = RowOfPixel(y0); row <= RowOfPixel(y1); ++row) {
    for (int column = x0 / kCellPixels + 1; column <= x1 / kCellPixels + 1; ++column) {
      MarkCell(row, column);
    }
  }
}

void Screen::FillCellPixels(int row, int column, std::uint8_t value) {
  // Cell 2,3 starts at x 16, y 8.
  const int x = (column - 1) * kCellPixels;
  for (int y = (row - 1) * kCellPixels; y < row * kCellPixels; ++y) {
    const auto begin = pixels_.begin() + static_cast<std::ptrdiff_t>(PixelIndex(x, y));
    std::fill(begin, begin + kCellPixels, value);
  }
}

void Screen::ResetPixels() {
  if (IsGraphics(mode_)) {
    // Sizes and fills in one step, so it serves both a change from text mode and a clear within
    // graphics.
    pixels_.assign(static_cast<std::size_t>(kPixelWidth) * kPixelHeight, kNoPixel);
    cell_has_pixels_.assign(static_cast<std::size_t>(kCellRows) * kColumns, false);
  } else {
    pixels_.clear();
    cell_has_pixels_.clear();
  }
}

// The cell rows move up by one with their pixels; the rows below the last cell stay.
void Screen::ScrollPixelsUp() {
  const auto cell_row = static_cast<std::ptrdiff_t>(kPixelWidth) * kCellPixels;
  const auto end = pixels_.begin() + static_cast<std::ptrdiff_t>(PixelIndex(0, kCellAreaHeight));
  // The ranges overlap, which std::move allows here because the target begins before the source.
  std::move(pixels_.begin() + cell_row, end, pixels_.begin());
  std::fill(end - cell_row, end, kNoPixel);
  const auto flags_end = cell_has_pixels_.end();
  // The flags must travel with the pixels, or StoreCell would not unset pixels that had scrolled
  // under a new character.
  std::move(cell_has_pixels_.begin() + kColumns, flags_end, cell_has_pixels_.begin());
  std::fill(flags_end - kColumns, flags_end, false);
}

}  // namespace veltrane::screen
