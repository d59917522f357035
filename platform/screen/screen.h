// SPDX-License-Identifier: MIT
// The screen model: what the old PC's display adapter held. Text modes of 80 x 25 and 80 x 43 cells
// (a code page 437 byte, a foreground and a background colour each) and a graphics mode of 640 x
// 350 pixels in 16 colours (or monochrome) under an 80 x 43 grid of 8 x 8 cells. It knows nothing
// of terminals, windows or files; front-ends read it and draw what changed.
#pragma once

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/format/text_sink.h"

namespace veltrane::screen {

inline constexpr int kColumns = 80;
inline constexpr int kMaxRows = 43;
inline constexpr std::size_t kMaxCells = std::size_t{kMaxRows} * kColumns;  // of the tallest mode
inline constexpr int kPixelWidth = 640;
inline constexpr int kPixelHeight = 350;
inline constexpr int kCellPixels = 8;           // graphics cells are 8 x 8 pixels
inline constexpr std::uint8_t kNoPixel = 0xFF;  // a pixel no graphics operation has set

enum class Mode {
  Text25,         // 80 x 25 text (the menu screen)
  Text43,         // 80 x 43 text
  GraphicsColor,  // 640 x 350, 16 colours, 80 x 43 cells of 8 x 8
  GraphicsMono,   // 640 x 350 monochrome, 80 x 43 cells of 8 x 8
};

int RowsOf(Mode mode);  // 25 or 43
bool IsGraphics(Mode mode);

struct Cell {
  std::uint8_t character = ' ';  // code page 437
  std::uint8_t foreground = 7;
  std::uint8_t background = 0;
  bool operator==(const Cell&) const = default;
};

// Positions are 1-based rows and columns for text, 0-based pixels (x 0..639, y 0..349).
class Screen : public format::TextSink {
 public:
  Screen();

  // Mode changes clear the screen and home the cursor; colours are kept.
  void SetMode(Mode mode);
  Mode CurrentMode() const { return mode_; }
  int Rows() const { return RowsOf(mode_); }

  // Colours 0..15; values outside are taken modulo 16.
  void SetColors(int foreground, int background);
  void SetForeground(int foreground);
  int Foreground() const { return foreground_; }
  int Background() const { return background_; }

  // Fills every cell with blanks in the current colours (background 0 in graphics, where every
  // pixel is reset to kNoPixel too); cursor to 1,1.
  void Clear();

  // Text cursor. Locate clamps to the screen.
  void Locate(int row, int column);
  int CursorRow() const { return row_; }
  int CursorColumn() const { return column_; }
  // Whether the front-end shows a blinking text cursor at the cursor position (an edit field or a
  // line input shows it; the menu screen and the run display do not).
  void ShowCursor(bool visible);
  bool CursorVisible() const { return cursor_visible_; }

  // Writes at the cursor in the current colours. Bytes are code page 437 characters. After column
  // 80 the cursor waits at column 81 and the next character wraps to column 1 of the next row; a
  // wrap or a line end past the last row scrolls the screen up one row (the new last row is blank
  // in the current colours; in graphics the pixels move with their cells). In graphics a character
  // replaces its whole 8 x 8 cell: foreground colour on background 0, the cell's pixels unset.
  void Write(std::string_view text) override;
  // Cursor to column 1 of the next row, scrolling at the bottom.
  void EndLine() override;
  int Column() const override { return column_; }

  // Writes characters at a position without moving the cursor or scrolling (toolkit drawing);
  // characters outside the screen are dropped. In graphics they replace their cells as Write does
  // (the background is 0 there).
  void PutText(int row, int column, std::string_view text, int foreground, int background);
  void PutCell(int row, int column, Cell cell);
  // A position outside the screen reads as a blank cell.
  const Cell& CellAt(int row, int column) const;

  // Graphics; ignored outside the screen and in text modes. Colours taken modulo 16.
  void SetPixel(int x, int y, int color);
  // Both corners included, in either order; the rectangle is clipped to the screen. A cell the
  // rectangle covers whole loses its character (it becomes a blank), as its glyph is painted over.
  void FillRect(int x0, int y0, int x1, int y1, int color);
  // The value of a pixel: kNoPixel where no graphics operation has drawn since the cell's last
  // character (the front-end then draws the character's glyph there; below the last cell row,
  // y 344..349, it draws colour 0). kNoPixel outside the screen and in text modes.
  // Part of the model's face for inspection: the headless front-end's tests and benchmarks read it.
  std::uint8_t PixelAt(int x, int y) const;
  // Whether any pixel of the cell has been set since its last character was written.
  bool CellHasPixels(int row, int column) const;
  // The whole surface, kPixelWidth pixels a row from y 0 down, for front-ends that read every
  // pixel of a cell (PixelAt's values); empty in text modes.
  std::span<const std::uint8_t> Pixels() const { return pixels_; }

  // The text of a row (its characters, trailing blanks kept), for tests and inspection.
  std::string RowText(int row) const;

  // Damage tracking for front-ends: the cells changed since the last TakeDamage, the rows that
  // hold them, and whether the mode changed (then everything is damaged; a new screen starts so).
  // Pixels below the last cell row count as part of the last row's cells above them. A character
  // written over the same character in the same colours, on a cell without pixels, is no damage.
  struct Damage {
    bool mode_changed = false;
    std::vector<int> rows;  // 1-based, ascending
    std::bitset<kMaxCells> cells;
    bool Cell(int row, int column) const {
      return cells[static_cast<std::size_t>(row - 1) * kColumns +
                   static_cast<std::size_t>(column - 1)];
    }
  };
  Damage TakeDamage();
  // Puts back everything an earlier copy of this screen held (mode, cells, pixels, colours,
  // cursor); every cell counts as damaged and the version moves on.
  void Restore(const Screen& earlier);
  // Increases on every change, the cursor's included; a front-end can skip
  // presenting when it has not moved.
  std::uint64_t Version() const { return version_; }

 private:
  int CellIndex(int row, int column) const { return (row - 1) * kColumns + (column - 1); }
  bool Contains(int row, int column) const;
  Cell Blank() const;
  // Stores a character cell; in graphics its pixels are unset and its background becomes 0.
  void StoreCell(int row, int column, Cell cell);
  // Moves the cursor down one row, scrolling when it is on the last one.
  void NextRow();
  void ScrollUp();
  void ScrollPixelsUp();
  void ResetPixels();
  void FillCellPixels(int row, int column, std::uint8_t value);
  // Records that pixels x0..x1 of rows y0..y1 (inside the screen) were set.
  void PixelsSet(int x0, int y0, int x1, int y1);
  void MarkCell(int row, int column);
  void MarkAll();
  void Changed() { ++version_; }

  Mode mode_ = Mode::Text25;
  std::vector<Cell> cells_;
  // Graphics only (empty in text modes): 640 x 350 pixels, row by row, and per cell whether any
  // of its pixels is set.
  std::vector<std::uint8_t> pixels_;
  std::vector<bool> cell_has_pixels_;
  std::bitset<kMaxCells> damaged_cells_;  // by cell index
  bool mode_changed_ = true;
  int foreground_ = 7;
  int background_ = 0;
  int row_ = 1;
  int column_ = 1;
  std::uint64_t version_ = 0;
  bool cursor_visible_ = false;
};

}  // namespace veltrane::screen
