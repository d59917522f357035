// SPDX-License-Identifier: MIT
// Draws the screen model's cells and pixels into an RGB picture.
#include "platform/picture/screen_picture.h"

#include <stdexcept>

namespace veltrane::picture {

namespace {

// Byte offset of a pixel's red component: in a 640-wide picture x = 8, y = 1 is pixel 648, byte
// 1944. Nothing here checks the range.
std::size_t OffsetOf(int width, int x, int y) {
  const std::size_t pixel =
      static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
  return pixel * 3;
}

const PsfFont& FontOf(const screen::Screen& screen, const PcFonts& fonts) {
  return screen.CurrentMode() == screen::Mode::Text25 ? fonts.font_8x14 : fonts.font_8x8;
}

// Pixel rows y0..y1-1 of the columns x..x+7: the pixels the model has set, over what is there.
void DrawSetPixels(Picture& picture, const screen::Screen& screen, int x, int y0, int y1) {
  const std::span<const std::uint8_t> pixels = screen.Pixels();
  for (int y = y0; y < y1; ++y) {
    const std::size_t row_start =
        static_cast<std::size_t>(y) * screen::kPixelWidth + static_cast<std::size_t>(x);
    for (int column = 0; column < kGlyphWidth; ++column) {
      const std::uint8_t pixel = pixels[row_start + static_cast<std::size_t>(column)];
      // Skipping unset pixels leaves the glyph drawn beneath them visible.
      if (pixel != screen::kNoPixel)
        picture.Set(x + column, y, ShownColor(screen.CurrentMode(), pixel));
    }
  }
}

// One cell: its glyph, foreground on background, and in graphics the pixels set over it (for the
// last row also those below it, on black).
void DrawCell(Picture& picture, const screen::Screen& screen, const PsfFont& font, int row,
              int column) {
  const screen::Mode mode = screen.CurrentMode();
  const screen::Cell& cell = screen.CellAt(row, column);
  const std::span<const std::uint8_t> glyph = font.Glyph(cell.character);
  const Rgb foreground = ShownColor(mode, cell.foreground);
  const Rgb background = ShownColor(mode, cell.background);
  // Rows and columns count from 1: column 80 starts at x = 632, and row 25 of the 14-row font
  // covers y = 336 to 349.
  const int x = (column - 1) * kGlyphWidth;
  const int y = (row - 1) * font.Height();
  for (int glyph_row = 0; glyph_row < font.Height(); ++glyph_row) {
    const std::uint8_t bits = glyph[static_cast<std::size_t>(glyph_row)];
    for (int glyph_column = 0; glyph_column < kGlyphWidth; ++glyph_column) {
      // The high bit is the leftmost pixel, so 0x80 lights only glyph column 0.
      const bool lit = (bits & (0x80 >> glyph_column)) != 0;
      picture.Set(x + glyph_column, y + glyph_row, lit ? foreground : background);
    }
  }
  if (!screen::IsGraphics(mode)) return;
  const int below = y + font.Height();
  // For every row but the last, bottom equals below and the black fill does not run.
  const int bottom = row == screen.Rows() ? screen::kPixelHeight : below;
  // Blackening first matters when DrawDamage redraws the cell: a pixel since cleared in the model
  // would otherwise stay in the picture.
  for (int pixel_row = below; pixel_row < bottom; ++pixel_row) {
    for (int glyph_column = 0; glyph_column < kGlyphWidth; ++glyph_column)
      picture.Set(x + glyph_column, pixel_row, kEgaColors[0]);
  }
  DrawSetPixels(picture, screen, x, y, bottom);
}

// Both heights are checked whatever the mode, so a wrong font shows at once and not at a later
// mode change. DrawCell places rows by font height, and 25 rows of 14 fill the 350 pixel rows
// exactly.
void CheckFonts(const PcFonts& fonts) {
  if (fonts.font_8x8.Height() != 8 || fonts.font_8x14.Height() != 14) {
    throw std::invalid_argument("the PC fonts must be 8 and 14 pixels high");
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
  // Folds any number into 0..15, negatives too: 17 gives 1, and -1 gives -1 + 16 = 15. Folding
  // comes before the monochrome test, so 16 counts as colour 0 and shows black.
  const auto index = static_cast<std::size_t>(((color % 16) + 16) % 16);
  if (mode != screen::Mode::GraphicsMono) return kEgaColors[index];
  return index == 0 ? kEgaColors[0] : kEgaColors[15];
}

Picture RenderScreen(const screen::Screen& screen, const PcFonts& fonts) {
  CheckFonts(fonts);
  Picture picture;  // black, so Text43's rows under the last cell row stay black
  const PsfFont& font = FontOf(screen, fonts);
  for (int row = 1; row <= screen.Rows(); ++row) {
    for (int column = 1; column <= screen::kColumns; ++column)
      DrawCell(picture, screen, font, row, column);
  }
  return picture;
}

void DrawDamage(Picture& picture, const screen::Screen& screen, const PcFonts& fonts,
                const screen::Screen::Damage& damage) {
  // A new mode can change the font and so where cells lie, which leaves nothing of the old picture
  // to build on; the listed rows are then not consulted.
  if (damage.mode_changed) {
    picture = RenderScreen(screen, fonts);
    return;
  }
  CheckFonts(fonts);
  const PsfFont& font = FontOf(screen, fonts);
  for (const int row : damage.rows) {
    for (int column = 1; column <= screen::kColumns; ++column) {
      // DrawCell paints every pixel of its cell, so nothing old remains there and neighbouring
      // cells stay as they were.
      if (damage.Cell(row, column)) DrawCell(picture, screen, font, row, column);
    }
  }
}

}  // namespace veltrane::picture
