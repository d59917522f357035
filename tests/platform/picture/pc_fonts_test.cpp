// SPDX-License-Identifier: MIT
// Code page 437 fonts from the console fonts: the three substituted glyphs, the files looked for,
// and Debian's fonts themselves where they are installed.
#include "platform/picture/pc_fonts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "installed_fonts.h"
#include "platform/runtime/runtime_error.h"
#include "support/temp_directory.h"
#include "synthetic_fonts.h"

namespace veltrane::picture {
namespace {

using testing::Psf1Bytes;
using testing::WriteGzip;

// Checks how a code page 437 font is put together: the glyphs of a code page 865 font, with three
// positions filled from a Unicode font by code point. Synthetic fonts serve first, parsed from
// memory for Cp437FontOf and then written as gzipped files to a temporary directory for
// LoadPcFonts, with failures compared as whole messages. The last fixture repeats the glyph checks
// on Debian's own fonts and skips where they are absent. The constants here are the three
// substituted glyph numbers.
constexpr int kCent = 0x9B;
constexpr int kYen = 0x9D;
constexpr int kGuillemet = 0xAF;

// std::span has no operator==, so the glyph's bytes are copied into a vector that the assertions
// can compare.
std::vector<std::uint8_t> Rows(std::span<const std::uint8_t> glyph) {
  return {glyph.begin(), glyph.end()};
}

// A 512-glyph font whose glyphs 300, 301 and 302 are ¢, ¥ and » (but for `without`).
std::vector<std::uint8_t> UnicodeFontBytes(int height, char32_t without = 0) {
  // The table lists the code points of each glyph in turn, each list closed by 0xFFFF. Glyphs
  // without a code point still need their terminator, or all later glyphs would shift: 512
  // terminators and 3 signs make 515 entries, or 514 when one sign is left out. The default
  // `without` of 0 matches no sign.
  std::vector<std::uint16_t> table;
  const char32_t signs[] = {U'\u00A2', U'\u00A5', U'\u00BB'};
  for (int glyph = 0; glyph < 512; ++glyph) {
    if (glyph >= 300 && glyph < 303 && signs[glyph - 300] != without) {
      table.push_back(static_cast<std::uint16_t>(signs[glyph - 300]));
    }
    table.push_back(0xFFFF);
  }
  return Psf1Bytes(512, height, table);
}

TEST(Cp437FontOf, TakesTheThreeGlyphsCodePage865LacksByCodePoint) {
  const PsfFont cp865 = ParsePsf1(Psf1Bytes(256, 8), "cp865");
  const PsfFont unicode = ParsePsf1(UnicodeFontBytes(8), "unicode");
  const PsfFont font = Cp437FontOf(cp865, unicode, "unicode");
  EXPECT_EQ(Rows(font.Glyph(kCent)), Rows(unicode.Glyph(300)));
  EXPECT_EQ(Rows(font.Glyph(kYen)), Rows(unicode.Glyph(301)));
  EXPECT_EQ(Rows(font.Glyph(kGuillemet)), Rows(unicode.Glyph(302)));
  // The direct neighbours of the replaced positions and both ends of the font, so that a
  // substitution one place off is noticed.
  for (const int kept : {0x00, 0x41, 0x9A, 0x9C, 0x9E, 0xAE, 0xB0, 0xFF}) {
    SCOPED_TRACE(kept);
    EXPECT_EQ(Rows(font.Glyph(kept)), Rows(cp865.Glyph(kept)));
  }
}

TEST(Cp437FontOf, RefusesAUnicodeFontWithoutOneOfThem) {
  try {
    Cp437FontOf(ParsePsf1(Psf1Bytes(256, 8), "cp865"),
                ParsePsf1(UnicodeFontBytes(8, U'\u00BB'), "unicode"), "Uni.psf.gz");
    FAIL() << "accepted";
  } catch (const runtime::RuntimeError& error) {
    // The file name in the message is the third argument of Cp437FontOf, not the label "unicode"
    // given to the parser.
    EXPECT_STREQ(error.what(), "veltrane: the console font Uni.psf.gz has no glyph for U+00BB");
  }
}

class FontDirectory : public ::testing::Test {
 protected:
  // The four files as Debian names them; heights as given.
  void WriteFonts(int small_height, int tall_height) {
    WriteGzip(dir_ / "cp865-8x8.psf.gz", Psf1Bytes(256, small_height));
    WriteGzip(dir_ / "cp865-8x14.psf.gz", Psf1Bytes(256, tall_height));
    WriteGzip(dir_ / "Uni2-VGA8.psf.gz", UnicodeFontBytes(small_height));
    WriteGzip(dir_ / "Uni2-VGA14.psf.gz", UnicodeFontBytes(tall_height));
  }
  // Gives the message as a string so that a test can compare it in one line. A load that succeeds
  // returns "no error", which fails such a comparison; an exception of another type passes through
  // and fails the test.
  std::string LoadError() {
    try {
      LoadPcFonts(dir_.Path());
    } catch (const runtime::RuntimeError& error) {
      return error.what();
    }
    return "no error";
  }
  veltrane::testing::TempDirectory dir_;
};

TEST_F(FontDirectory, LoadsBothSizesWithTheirSubstitutes) {
  WriteFonts(8, 14);
  const PcFonts fonts = LoadPcFonts(dir_.Path());
  EXPECT_EQ(fonts.font_8x8.Height(), 8);
  EXPECT_EQ(fonts.font_8x14.Height(), 14);
  const PsfFont unicode = ParsePsf1(UnicodeFontBytes(14), "unicode");
  EXPECT_EQ(Rows(fonts.font_8x14.Glyph(kYen)), Rows(unicode.Glyph(301)));
}

TEST_F(FontDirectory, AnyMissingFileNamesThePackagesToInstall) {
  // The directory is still empty here; below, one file of the four is missing, and the message
  // must be the same.
  EXPECT_EQ(LoadError(), kFontsMissing);
  WriteFonts(8, 14);
  std::filesystem::remove(dir_ / "Uni2-VGA14.psf.gz");
  EXPECT_EQ(LoadError(), kFontsMissing);
  // The checks above compare with the constant itself, so its wording is pinned here once.
  EXPECT_EQ(std::string(kFontsMissing),
            "veltrane: the PC console fonts are missing: install the Debian packages console-data "
            "and console-setup-linux");
}

TEST_F(FontDirectory, RefusesAFontOfTheWrongHeight) {
  // Both tall files are 16 high, yet the expected message names the code page 865 one: it is the
  // first to be reported.
  WriteFonts(8, 16);
  EXPECT_EQ(LoadError(), "veltrane: the console font " + (dir_ / "cp865-8x14.psf.gz").string() +
                             " is not 14 pixels high");
}

// Debian's console fonts, where console-data and console-setup-linux are installed.
class InstalledFonts : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!testing::PcFontsInstalled()) GTEST_SKIP() << kFontsMissing;
  }
  // The font as it is on disk, without substitutes, to compare the combined font with.
  static PsfFont Installed(const std::string& name) {
    return LoadPsf1(std::filesystem::path(kConsoleFontDirectory) / name);
  }
};

TEST_F(InstalledFonts, AreCodePage437In8x8And8x14) {
  const PcFonts fonts = LoadPcFonts();
  const struct {
    // A reference into `fonts`, which therefore has to outlive the table.
    const PsfFont& font;
    int height;
    const char* cp865;
    const char* unicode;
  } sizes[] = {{fonts.font_8x8, 8, "cp865-8x8.psf.gz", "Uni2-VGA8.psf.gz"},
               {fonts.font_8x14, 14, "cp865-8x14.psf.gz", "Uni2-VGA14.psf.gz"}};
  for (const auto& size : sizes) {
    SCOPED_TRACE(size.cp865);
    EXPECT_EQ(size.font.GlyphCount(), 256);
    EXPECT_EQ(size.font.Height(), size.height);
    const PsfFont cp865 = Installed(size.cp865);
    const PsfFont unicode = Installed(size.unicode);
    const std::pair<int, char32_t> substituted[] = {
        {kCent, U'\u00A2'}, {kYen, U'\u00A5'}, {kGuillemet, U'\u00BB'}};
    for (const auto& [glyph, code_point] : substituted) {
      // Shows that the substitution matters: the code page 865 font has a different shape at this
      // position.
      EXPECT_NE(Rows(size.font.Glyph(glyph)), Rows(cp865.Glyph(glyph)));
      EXPECT_EQ(Rows(size.font.Glyph(glyph)), Rows(*unicode.GlyphOf(code_point)));
    }
    EXPECT_EQ(Rows(size.font.Glyph('A')), Rows(cp865.Glyph('A')));
  }
}

}  // namespace
}  // namespace veltrane::picture
