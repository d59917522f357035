// SPDX-License-Identifier: MIT
// The screen model rendered at its exact pixels: glyphs in their cells, text row heights, pixels
// over text, the colours of both graphics modes.
#include "platform/picture/screen_picture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

#include "platform/picture/png_file.h"
#include "synthetic_fonts.h"

namespace veltrane::picture {

// Draws small screens with synthetic fonts and compares the rendered pixels with the glyphs' bits
// and the EGA palette. The fixture holds a screen and a font pair: a test draws, calls
// RenderScreen, then checks cells with ExpectGlyph and the strip below the text with
// ExpectRowsBlack. The damage test instead compares an updated picture with one rendered whole.
// PrintTo makes gtest show colours as six hex digits; gtest finds it by argument-dependent lookup,
// so it has to stand in Rgb's namespace and outside the unnamed one.
inline void PrintTo(const Rgb& color, std::ostream* out) {
  // Six digits and the closing NUL need seven bytes.
  char text[8];
  std::snprintf(text, sizeof text, "%02X%02X%02X", color.red, color.green, color.blue);
  *out << text;
}

namespace {

using screen::Mode;
using testing::Psf1Bytes;

constexpr Rgb kBlack = kEgaColors[0];
constexpr Rgb kWhite = kEgaColors[15];

class RenderTest : public ::testing::Test {
 protected:
  // The glyph of `character` in `font` with its top left at (x, y), lit pixels in `foreground`.
  void ExpectGlyph(const Picture& picture, int x, int y, const PsfFont& font,
                   std::uint8_t character, Rgb foreground, Rgb background) {
    const std::span<const std::uint8_t> glyph = font.Glyph(character);
    for (int row = 0; row < font.Height(); ++row) {
      for (int column = 0; column < kGlyphWidth; ++column) {
        SCOPED_TRACE(::testing::Message() << "glyph pixel " << column << "," << row);
        // Each row is one byte with its leftmost pixel in bit 7. Row 0 of the synthetic A is 0x41,
        // which lights columns 1 and 7.
        const bool lit = (glyph[static_cast<std::size_t>(row)] & (0x80 >> column)) != 0;
        EXPECT_EQ(picture.At(x + column, y + row), lit ? foreground : background);
      }
    }
  }
  void ExpectRowsBlack(const Picture& picture, int first_y, int last_y) {
    for (int y = first_y; y <= last_y; ++y) {
      for (int x = 0; x < screen::kPixelWidth; ++x) {
        // ASSERT stops at the first wrong pixel instead of reporting thousands; it leaves only
        // this helper, not the calling test.
        ASSERT_EQ(picture.At(x, y), kBlack) << x << "," << y;
      }
    }
  }

  // The 8x8 font comes first. Both members have the same type, so the compiler does not notice an
  // exchange.
  PcFonts fonts_{ParsePsf1(Psf1Bytes(256, 8), "8x8"), ParsePsf1(Psf1Bytes(256, 14), "8x14")};
  screen::Screen screen_;
};

TEST_F(RenderTest, Text25CellsAre14PixelsHighAndFillThe350Rows) {
  screen_.SetMode(Mode::Text25);
  // Rows and columns count from 1, so row 2, column 3 has its top left pixel at x = 2 * 8 = 16, y
  // = 1 * 14 = 14.
  screen_.PutText(2, 3, "A", 14, 1);
  // The last cell: it starts at 79 * 8 = 632, 24 * 14 = 336 and ends at pixel 639, 349.
  screen_.PutText(25, 80, "Z", 15, 4);
  const Picture picture = RenderScreen(screen_, fonts_);
  EXPECT_EQ(picture.width, 640);
  EXPECT_EQ(picture.height, 350);
  ExpectGlyph(picture, 16, 14, fonts_.font_8x14, 'A', kEgaColors[14], kEgaColors[1]);
  ExpectGlyph(picture, 632, 336, fonts_.font_8x14, 'Z', kWhite, kEgaColors[4]);
  // A cell nobody wrote to. The synthetic space is not blank, its row 0 being 0x20, so the default
  // foreground is checked as well.
  ExpectGlyph(picture, 0, 0, fonts_.font_8x14, ' ', kEgaColors[7], kBlack);
}

TEST_F(RenderTest, Text43CellsAre8PixelsHighAndTheRowsBelowStayBlack) {
  // Set before the mode, so that the new mode's empty cells take 7 on 1, as the cell beside the B
  // shows.
  screen_.SetColors(7, 1);
  screen_.SetMode(Mode::Text43);
  screen_.PutText(43, 1, "B", 10, 6);
  const Picture picture = RenderScreen(screen_, fonts_);
  ExpectGlyph(picture, 0, 336, fonts_.font_8x8, 'B', kEgaColors[10], kEgaColors[6]);
  ExpectGlyph(picture, 8, 336, fonts_.font_8x8, ' ', kEgaColors[7], kEgaColors[1]);
  // 43 rows of 8 pixels end at 343; the six rows left belong to no cell and so do not take the
  // background colour 1.
  ExpectRowsBlack(picture, 344, 349);
}

TEST_F(RenderTest, GraphicsPixelsLieOverTheGlyphsOfTheCells) {
  screen_.SetMode(Mode::GraphicsColor);
  screen_.PutText(1, 2, "A", 12, 0);
  // Pixel 11, 3 lies in the second cell, at column 3, row 3 of the A.
  screen_.SetPixel(11, 3, 10);
  screen_.SetPixel(100, 347, 14);
  Picture picture = RenderScreen(screen_, fonts_);
  EXPECT_EQ(picture.At(11, 3), kEgaColors[10]);
  // Puts back what the glyph alone would show, so that ExpectGlyph can check the whole cell. Row 3
  // of the A is (65 * 7 + 3 * 31) & 0xFF = 0x24, whose bit 0x10 is clear, so the pixel goes back
  // to black.
  picture.Set(11, 3, (fonts_.font_8x8.Glyph('A')[3] & (0x80 >> 3)) != 0 ? kEgaColors[12] : kBlack);
  ExpectGlyph(picture, 8, 0, fonts_.font_8x8, 'A', kEgaColors[12], kBlack);
  EXPECT_EQ(picture.At(100, 347), kEgaColors[14]);
  // Likewise takes out the one pixel drawn below the text, so that the strip can be checked for
  // black.
  picture.Set(100, 347, kBlack);
  ExpectRowsBlack(picture, 344, 349);
}

TEST_F(RenderTest, MonochromeGraphicsShowsEveryColourButZeroWhite) {
  screen_.SetMode(Mode::GraphicsMono);
  screen_.PutText(1, 1, "C", 7, 0);
  screen_.SetPixel(20, 20, 9);
  screen_.SetPixel(21, 20, 15);
  screen_.FillRect(30, 20, 31, 20, 0);
  const Picture picture = RenderScreen(screen_, fonts_);
  ExpectGlyph(picture, 0, 0, fonts_.font_8x8, 'C', kWhite, kBlack);
  EXPECT_EQ(picture.At(20, 20), kWhite);
  EXPECT_EQ(picture.At(21, 20), kWhite);
  EXPECT_EQ(picture.At(30, 20), kBlack);
}

// A picture brought up to date cell by cell is the picture drawn whole. Each change starts from a
// colour graphics screen with text and pixels already drawn.
TEST_F(RenderTest, DrawingTheDamageGivesThePictureOfTheWholeScreen) {
  const struct {
    const char* name;
    std::function<void(screen::Screen&)> change;
  } cases[] = {
      {"text over text", [](screen::Screen& s) { s.PutText(1, 1, "xyz", 14, 0); }},
      {"a pixel over a glyph", [](screen::Screen& s) { s.SetPixel(9, 2, 13); }},
      {"a pixel below the last row", [](screen::Screen& s) { s.SetPixel(333, 348, 11); }},
      {"a fill over whole cells", [](screen::Screen& s) { s.FillRect(0, 0, 23, 15, 4); }},
      {"text over pixels", [](screen::Screen& s) { s.PutText(2, 5, "ab", 10, 0); }},
      {"a scroll",
       [](screen::Screen& s) {
         // Row 43 is the last one, so the line feed there moves the whole screen up.
         s.Locate(43, 1);
         s.Write("\n");
       }},
      {"another mode", [](screen::Screen& s) { s.SetMode(Mode::Text25); }},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    // A screen of its own for each case, so that one change does not carry over into the next.
    screen::Screen shown;
    shown.SetMode(Mode::GraphicsColor);
    shown.PutText(1, 1, "ABC", 12, 0);
    shown.FillRect(30, 10, 60, 40, 9);
    shown.SetPixel(100, 347, 14);
    shown.PutText(43, 10, "last", 15, 0);
    Picture picture = RenderScreen(shown, fonts_);
    // Throws away the damage of the setup, which the picture already shows; otherwise it would be
    // redrawn too and could hide a change that marks too little.
    shown.TakeDamage();
    test.change(shown);
    DrawDamage(picture, shown, fonts_, shown.TakeDamage());
    const Picture whole = RenderScreen(shown, fonts_);
    ASSERT_EQ(picture.rgb.size(), whole.rgb.size());
    EXPECT_TRUE(picture.rgb == whole.rgb);
  }
}

TEST(ShownColor, IsTheEgaColourAndOnOrOffInMonochrome) {
  // Colour 6 is the EGA's brown, with green at 55 where the pattern of the other dark colours
  // would give AA. Colour 8 is dark grey in colour graphics but plain white in monochrome.
  const struct {
    Mode mode;
    int color;
    Rgb shown;
  } cases[] = {
      {Mode::Text25, 6, {0xAA, 0x55, 0x00}},
      {Mode::Text43, 9, {0x55, 0x55, 0xFF}},
      {Mode::GraphicsColor, 8, {0x55, 0x55, 0x55}},
      {Mode::GraphicsColor, 13, {0xFF, 0x55, 0xFF}},
      {Mode::GraphicsMono, 0, kBlack},
      {Mode::GraphicsMono, 1, kWhite},
      {Mode::GraphicsMono, 8, kWhite},
      {Mode::GraphicsMono, 15, kWhite},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "mode " << static_cast<int>(c.mode) << ", colour " << c.color);
    EXPECT_EQ(ShownColor(c.mode, c.color), c.shown);
  }
}

// Height is what tells the two fonts apart, so a swapped pair is refused before it can be drawn
// into cells of the wrong size.
TEST(RenderScreen, RefusesFontsOfOtherHeights) {
  const PcFonts swapped{ParsePsf1(Psf1Bytes(256, 14), "8x14"), ParsePsf1(Psf1Bytes(256, 8), "8x8")};
  EXPECT_THROW(RenderScreen(screen::Screen(), swapped), std::invalid_argument);
}

}  // namespace
}  // namespace veltrane::picture
