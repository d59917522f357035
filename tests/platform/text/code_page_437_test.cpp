// SPDX-License-Identifier: MIT
// The code page 437 table and the UTF-8 forms built on it.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/text/code_page_437.h"

namespace veltrane::text {
namespace {

// Checks the byte-to-glyph table, its inverse and the UTF-8 forms, then the strict decoder.
// UnicodeOf takes any byte, while Cp437Of gives nullopt for a character without one;
// CodePointsOfUtf8 likewise gives nullopt for the whole text when a part is malformed, with no
// partial result.
struct GlyphCase {
  std::uint8_t byte;
  char32_t glyph;
};

TEST(CodePage437, Glyphs) {
  const std::vector<GlyphCase> cases = {
      {0x00, U' '}, {0x01, U'☺'}, {0x1F, U'▼'}, {0x20, U' '}, {0x41, U'A'}, {0x7E, U'~'},
      {0x7F, U'⌂'}, {0x80, U'Ç'}, {0x9B, U'¢'}, {0x9D, U'¥'}, {0xAF, U'»'}, {0xB3, U'│'},
      {0xC4, U'─'}, {0xDA, U'┌'}, {0xBF, U'┐'}, {0xC0, U'└'}, {0xD9, U'┘'}, {0xCD, U'═'},
      {0xDB, U'█'}, {0xE1, U'ß'}, {0xF9, U'∙'}, {0xFA, U'·'}, {0xFE, U'■'}, {0xFF, U'\u00A0'},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(testing::Message() << "byte " << static_cast<int>(test.byte));
    EXPECT_EQ(UnicodeOf(test.byte), test.glyph);
  }
}

TEST(CodePage437, EveryByteButTheBlankOfZeroComesBack) {
  // Starts at 1 because 0x00 and 0x20 both show as a blank, and the blank goes back to 0x20.
  for (int byte = 1; byte < 256; ++byte) {
    SCOPED_TRACE(byte);
    EXPECT_EQ(Cp437Of(UnicodeOf(static_cast<std::uint8_t>(byte))), byte);
  }
  EXPECT_EQ(Cp437Of(U' '), 0x20);
  EXPECT_EQ(Cp437Of(U'€'), std::nullopt);
  // Byte 0x09 stands for a glyph here, so the tab control character has no byte.
  EXPECT_EQ(Cp437Of(U'\t'), std::nullopt);
}

TEST(CodePage437, Utf8) {
  EXPECT_EQ(Utf8Of('A'), "A");
  // U+00B7 is 00010 110111 in bits, which gives C2 and B7.
  EXPECT_EQ(Utf8Of(0xFA), "\xC2\xB7");
  EXPECT_EQ(Utf8Of(0xB3), "\xE2\x94\x82");
  // 0xFF is the no-break space U+00A0, not U+0020; that difference lets it come back as 0xFF.
  EXPECT_EQ(Utf8Of(0xFF), "\xC2\xA0");
}

TEST(CodePage437, DecodesOnlyWellFormedUtf8) {
  // The highest code point, F4 8F BF BF, is taken and the next one up, F4 90 80 80, is refused.
  const struct {
    std::string utf8;
    std::optional<std::u32string> points;
  } cases[] = {
      {"", U""},
      {"A\xC2\xB0", U"A°"},
      {"\xE2\x82\xAC\xF0\x9F\x98\x80", U"€😀"},
      {"\xF4\x8F\xBF\xBF", U"\U0010FFFF"},
      {"\xB0", std::nullopt},  // a continuation byte with no lead
      {"\xC2", std::nullopt},  // cut short
      {"\xE2\x82"
       "A",
       std::nullopt},                      // an ASCII byte where a continuation belongs
      {"\xC0\xAF", std::nullopt},          // an overlong "/"
      {"\xE0\x80\xAF", std::nullopt},      // the same in three bytes
      {"\xED\xA0\x80", std::nullopt},      // a surrogate
      {"\xF4\x90\x80\x80", std::nullopt},  // past U+10FFFF
      {"\xFF", std::nullopt},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.utf8);
    EXPECT_EQ(CodePointsOfUtf8(test.utf8), test.points);
  }
}

}  // namespace
}  // namespace veltrane::text
