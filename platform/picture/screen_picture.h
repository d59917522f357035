// SPDX-License-Identifier: MIT
// The screen model as the PC's monitor showed it: 640 x 350 RGB pixels, text in the adapter's
// fonts, the graphics pixels over the cells, the 16 EGA colours.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/picture/pc_fonts.h"
#include "platform/screen/screen.h"

namespace veltrane::picture {

struct Rgb {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  bool operator==(const Rgb&) const = default;
};

// The 16 colours of the EGA (and of the VGA's default palette), by colour number.
inline constexpr std::array<Rgb, 16> kEgaColors = {{
    {0x00, 0x00, 0x00},
    {0x00, 0x00, 0xAA},
    {0x00, 0xAA, 0x00},
    {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00},
    {0xAA, 0x00, 0xAA},
    {0xAA, 0x55, 0x00},
    {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55},
    {0x55, 0x55, 0xFF},
    {0x55, 0xFF, 0x55},
    {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55},
    {0xFF, 0x55, 0xFF},
    {0xFF, 0xFF, 0x55},
    {0xFF, 0xFF, 0xFF},
}};

// Pixels row by row from the top left, three bytes (red, green, blue) each.
struct Picture {
  int width = screen::kPixelWidth;
  int height = screen::kPixelHeight;
  std::vector<std::uint8_t> rgb = std::vector<std::uint8_t>(
      static_cast<std::size_t>(screen::kPixelWidth * screen::kPixelHeight * 3));

  // 0 <= x < width, 0 <= y < height.
  Rgb At(int x, int y) const;
  void Set(int x, int y, Rgb color);
};

// The colour a colour number shows in a mode. The monochrome graphics mode has one plane: a pixel
// is off or on, so colour 0 is black and every other number lights it white, whatever its shade on
// a colour monitor (the chart's traces and grid all show).
Rgb ShownColor(screen::Mode mode, int color);

// Text25 draws its 25 rows with the 8 x 14 font (14 pixel rows each, 350 in all); Text43 its 43
// rows with the 8 x 8 font, pixel rows 344..349 black. The graphics modes draw each cell's
// character in the 8 x 8 font, foreground on background, then every pixel the model has set over
// it; below the last cell row only set pixels show, on black. The text cursor and the mouse pointer
// are not drawn. Fonts of other heights are std::invalid_argument.
Picture RenderScreen(const screen::Screen& screen, const PcFonts& fonts);
// Draws again the cells `damage` names into RenderScreen's picture of the screen as it was before
// those changes, so that it becomes the picture of the screen now; the whole picture again when
// the mode changed. Only the damaged cells are touched (a window front-end redraws just them).
void DrawDamage(Picture& picture, const screen::Screen& screen, const PcFonts& fonts,
                const screen::Screen::Damage& damage);

}  // namespace veltrane::picture
