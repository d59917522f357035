// SPDX-License-Identifier: MIT
// Draws the screen model's cells and pixels into an RGB picture.
#include "platform/picture/screen_picture.h"

#include <stdexcept>

namespace veltrane::picture {

namespace {

std::size_t OffsetOf(int width, int x, int y) {
  const std::size_t pixel =
      static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
  return pixel * 3;
}

// One cell's glyph, `cell_height` pixel rows, its top left at pixel (x, y).
void DrawCell(Picture& picture, const screen::Cell& cell, const PsfFont& font, screen::Mode mode,
              int x, int y) {
  const std::span<const std::uint8_t> glyph = font.Glyph(cell.character);
  const Rgb foreground = ShownColor(mode, cell.foreground);
  const Rgb background = ShownColor(mode, cell.background);
  for (int row = 0; row < font.Height(); ++row) {
    const std::uint8_t bits = glyph[static_cast<std::size_t>(row)];
    for (int column = 0; column < kGlyphWidth; ++column) {
      const bool lit = (bits & (0x80 >> column)) != 0;
      picture.Set(x + column, y + row, lit ? foreground : background);
    }
  }
}

void DrawCells(Picture& picture, const screen::Screen& screen, const PsfFont& font) {
  for (int row = 1; row <= screen.Rows(); ++row) {
    for (int column = 1; column <= screen::kColumns; ++column) {
      DrawCell(picture, screen.CellAt(row, column), font, screen.CurrentMode(),
               (column - 1) * kGlyphWidth, (row - 1) * font.Height());
    }
  }
}

void DrawPixels(Picture& picture, const screen::Screen& screen) {
  for (int y = 0; y < screen::kPixelHeight; ++y) {
    for (int x = 0; x < screen::kPixelWidth; ++x) {
      const std::uint8_t pixel = screen.PixelAt(x, y);
      if (pixel != screen::kNoPixel) picture.Set(x, y, ShownColor(screen.CurrentMode(), pixel));
    }
  }
}

}  // namespace

Rgb Picture::At(int x, int y) const {
  const std::size_t at = OffsetOf(width, x, y);
  return {rgb[at], rgb[at + 1], rgb[at + 2]};
}

void Picture::Set(int x, int y, Rgb color) {
  const std::size_t at = OffsetOf(width, x, y);
  rgb[at] = color.red;
  rgb[at + 1] = color.green;
  rgb[at + 2] = color.blue;
}

Rgb ShownColor(screen::Mode mode, int color) {
  const auto index = static_cast<std::size_t>(((color % 16) + 16) % 16);
  if (mode != screen::Mode::GraphicsMono) return kEgaColors[index];
  return index == 0 ? kEgaColors[0] : kEgaColors[15];
}

Picture RenderScreen(const screen::Screen& screen, const PcFonts& fonts) {
  if (fonts.font_8x8.Height() != 8 || fonts.font_8x14.Height() != 14) {
    throw std::invalid_argument("the PC fonts must be 8 and 14 pixels high");
  }
  Picture picture;  // black, so Text43's rows under the last cell row stay black
  const screen::Mode mode = screen.CurrentMode();
  DrawCells(picture, screen, mode == screen::Mode::Text25 ? fonts.font_8x14 : fonts.font_8x8);
  if (screen::IsGraphics(mode)) DrawPixels(picture, screen);
  return picture;
}

}  // namespace veltrane::picture
