// SPDX-License-Identifier: MIT
// PSF1 fonts read from gzip files: glyphs, the Unicode table, and what is refused.
#include "platform/picture/psf_font.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/runtime/runtime_error.h"
#include "support/temp_directory.h"
#include "synthetic_fonts.h"

namespace veltrane::picture {
namespace {

using testing::OneCodePointEach;
using testing::Psf1Bytes;
using testing::SyntheticRow;
using testing::WriteGzip;

// Builds synthetic PSF1 fonts, feeds them to the loader or the parser and compares the glyphs that
// come back with rows recomputed from the same SyntheticRow formula. The fixture's tests go
// through a file in a temporary directory: Psf1Bytes makes the bytes, they are written gzipped or
// plain, and LoadPsf1 reads them. The refusals go to ParsePsf1 directly, so the name in their
// message is the test's own. Glyph spans are copied into vectors first, because std::span has no
// operator== for EXPECT_EQ.
std::vector<std::uint8_t> Rows(std::span<const std::uint8_t> glyph) {
  return {glyph.begin(), glyph.end()};
}

// Glyph 0xDB at height 8, for example, starts DB, 80, 3B: its low byte, 0x80 with the high byte,
// then (219 * 7 + 2 * 31) & 0xFF.
std::vector<std::uint8_t> ExpectedRows(int glyph, int height) {
  std::vector<std::uint8_t> rows;
  rows.reserve(static_cast<std::size_t>(height));
  for (int row = 0; row < height; ++row) rows.push_back(SyntheticRow(glyph, row));
  return rows;
}

class PsfFontFile : public ::testing::Test {
 protected:
  std::filesystem::path Gzipped(const std::vector<std::uint8_t>& bytes) {
    // The name is fixed, so a second call within one test overwrites the first font.
    std::filesystem::path path = dir_ / "font.psf.gz";
    WriteGzip(path, bytes);
    return path;
  }
  veltrane::testing::TempDirectory dir_;
};

TEST_F(PsfFontFile, ReadsTheGlyphsOfAFontWithoutATable) {
  const PsfFont font = LoadPsf1(Gzipped(Psf1Bytes(256, 8)));
  EXPECT_EQ(font.Height(), 8);
  EXPECT_EQ(font.GlyphCount(), 256);
  EXPECT_EQ(Rows(font.Glyph(0)), ExpectedRows(0, 8));
  EXPECT_EQ(Rows(font.Glyph(0xDB)), ExpectedRows(0xDB, 8));
  EXPECT_EQ(Rows(font.Glyph(255)), ExpectedRows(255, 8));
  // Without a table no code point is mapped, not even by index: glyph 0x41 exists, yet the lookup
  // of A is empty.
  EXPECT_FALSE(font.GlyphOf(U'A'));
}

TEST_F(PsfFontFile, LooksUpCodePointsInTheUnicodeTableOfA512GlyphFont) {
  std::vector<std::uint16_t> table = {
      0x41, 0xFFFE, 0x42,   0x301, 0xFFFF,  // glyph 0: A, then the sequence B + combining acute
      0x42, 0x41,   0xFFFF,                 // glyph 1: B, and A again, which glyph 0 keeps
  };
  // Glyphs 2 to 510 have no code point but still need their end mark, since the table is matched
  // to the glyphs by counting the marks.
  for (int glyph = 2; glyph < 511; ++glyph) table.push_back(0xFFFF);
  table.insert(table.end(), {0x2588, 0xFFFF});
  const PsfFont font = LoadPsf1(Gzipped(Psf1Bytes(512, 14, table)));
  EXPECT_EQ(font.GlyphCount(), 512);
  EXPECT_EQ(font.Height(), 14);
  // Each ASSERT keeps the dereference below it from touching an empty optional.
  ASSERT_TRUE(font.GlyphOf(U'A'));
  EXPECT_EQ(Rows(*font.GlyphOf(U'A')), ExpectedRows(0, 14));
  ASSERT_TRUE(font.GlyphOf(U'B'));
  EXPECT_EQ(Rows(*font.GlyphOf(U'B')), ExpectedRows(1, 14));
  ASSERT_TRUE(font.GlyphOf(U'\u2588'));
  // Glyph 511 starts FF 81; the second byte tells it from glyph 255, which starts FF 80.
  EXPECT_EQ(Rows(*font.GlyphOf(U'\u2588')), ExpectedRows(511, 14));
  EXPECT_FALSE(font.GlyphOf(U'\u0301'));  // only inside a sequence
  EXPECT_FALSE(font.GlyphOf(U'C'));
}

TEST_F(PsfFontFile, ReadsAnUncompressedFileToo) {
  const std::vector<std::uint8_t> bytes = Psf1Bytes(256, 14);
  dir_.Write("plain.psf", std::string(bytes.begin(), bytes.end()));
  const PsfFont font = LoadPsf1(dir_ / "plain.psf");
  EXPECT_EQ(font.Height(), 14);
  EXPECT_EQ(Rows(font.Glyph(200)), ExpectedRows(200, 14));
}

TEST_F(PsfFontFile, AMissingFileIsFileNotFound) {
  try {
    LoadPsf1(dir_ / "none.psf.gz");
    FAIL() << "no error";
  } catch (const runtime::RuntimeError& error) {
    EXPECT_EQ(error.Code(), runtime::ErrorCode::FileNotFound);
    EXPECT_EQ(error.File(), (dir_ / "none.psf.gz").string());
  }
}

// `says` is only the tail of the message; the part with the font's name is the same for each case
// and is added at the check.
struct BadFontCase {
  const char* name;
  std::vector<std::uint8_t> bytes;
  const char* says;
};

TEST(ParsePsf1, RefusesBytesThatAreNoWholeFont) {
  std::vector<std::uint8_t> cut_glyphs = Psf1Bytes(256, 8);
  // The whole font is 4 + 256 * 8 = 2052 bytes; one byte less leaves just the last glyph
  // incomplete.
  cut_glyphs.pop_back();
  std::vector<std::uint8_t> cut_table = Psf1Bytes(256, 8, OneCodePointEach(256));
  cut_table.resize(cut_table.size() - 2);  // the last glyph's end mark
  std::vector<std::uint8_t> psf2 = Psf1Bytes(256, 8);
  psf2[0] = 0x72;
  std::vector<std::uint8_t> no_height = Psf1Bytes(256, 8);
  // Byte 3 of the header is the height, after two magic bytes and the mode.
  no_height[3] = 0;
  const BadFontCase cases[] = {
      {"empty", {}, "is not a PSF1 font"},
      {"a header alone", {0x36, 0x04}, "is not a PSF1 font"},
      {"another magic", psf2, "is not a PSF1 font"},
      {"height 0", no_height, "is not a PSF1 font"},
      {"glyphs cut short", cut_glyphs, "ends before its last glyph"},
      {"table cut short", cut_table, "ends inside its Unicode table"},
  };
  for (const BadFontCase& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      ParsePsf1(c.bytes, "test.psf");
      // ADD_FAILURE, unlike FAIL, does not return, so the remaining cases still run.
      ADD_FAILURE() << "accepted";
    } catch (const runtime::RuntimeError& error) {
      EXPECT_EQ(error.Code(), runtime::ErrorCode::Refused);
      EXPECT_EQ(error.what(), std::string("veltrane: the console font test.psf ") + c.says);
    }
  }
}

}  // namespace
}  // namespace veltrane::picture
