// SPDX-License-Identifier: MIT
// Two small screens rendered with Debian's console fonts, checked against the checksums of
// pictures a person has looked at. On a mismatch the picture is written for a look.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "installed_fonts.h"
#include "platform/picture/png_file.h"
#include "platform/picture/screen_picture.h"

namespace veltrane::picture {
namespace {

// FNV-1a, 64 bits.
std::uint64_t Checksum(const std::vector<std::uint8_t>& bytes) {
  std::uint64_t hash = 0xCBF29CE484222325u;
  for (const std::uint8_t byte : bytes) hash = (hash ^ byte) * 0x100000001B3u;
  return hash;
}

// A framed title over a line of code page 437's letters and signs, the three from the other font
// among them.
void MenuLikeScreen(screen::Screen& screen) {
  screen.SetMode(screen::Mode::Text25);
  screen.PutText(1, 1, std::string(80, '\xB1'), 8, 0);
  screen.PutText(3, 10, "\xC9" + std::string(20, '\xCD') + "\xBB", 0, 7);
  screen.PutText(4, 10, "\xBA The Veltrane Cal.  \xBA", 0, 7);
  screen.PutText(5, 10, "\xC8" + std::string(20, '\xCD') + "\xBC", 0, 7);
  screen.PutText(7, 1, "Sc  1.000 Off  0.000 \x9B \x9D \xAF \x9C \x9E \xE1 \xF8 \xFA \xDB\xB0\xB2",
                 14, 1);
}

// A run display's corner: text, a trace, grid dots, the erased band, a pixel below the last row.
void ChartLikeScreen(screen::Screen& screen) {
  screen.SetMode(screen::Mode::GraphicsColor);
  screen.SetForeground(7);
  screen.Locate(1, 1);
  screen.Write(" 0 N0       1.5000");
  screen.FillRect(178, 149, 639, 349, 0);
  for (int j = 0; j <= 220; ++j) screen.SetPixel(639 - 2 * j, 249 - (j % 40), 2);
  for (int x = 198; x <= 639; x += 60) {
    for (int y = 149; y <= 349; y += 10) screen.SetPixel(x, y, 15);
  }
  screen.SetPixel(10, 20, 12);  // over the table's row 3, no text there
}

struct Reference {
  const char* name;
  std::function<void(screen::Screen&)> draw;
  std::uint64_t checksum;
};

TEST(ReferencePicture, MatchesThePicturesLookedAt) {
  if (!testing::PcFontsInstalled()) GTEST_SKIP() << kFontsMissing;
  const PcFonts fonts = LoadPcFonts();
  const Reference references[] = {
      {"menu-like", MenuLikeScreen, 0xB5725824547214DFu},
      {"chart-like", ChartLikeScreen, 0x2D4154C1A0FF8F76u},
  };
  for (const Reference& reference : references) {
    SCOPED_TRACE(reference.name);
    screen::Screen screen;
    reference.draw(screen);
    const Picture picture = RenderScreen(screen, fonts);
    const std::uint64_t checksum = Checksum(picture.rgb);
    if (checksum == reference.checksum) continue;
    const std::string path = ::testing::TempDir() + "veltrane-" + reference.name + ".png";
    WritePng(picture, path);
    ADD_FAILURE() << "checksum 0x" << std::hex << checksum << "; the picture is " << path;
  }
}

}  // namespace
}  // namespace veltrane::picture
