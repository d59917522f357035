// SPDX-License-Identifier: MIT
// The rig's code page 437 text as UTF-8 and back.
#include "platform/text/cp437_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>

namespace veltrane::text {
namespace {

std::string EveryByte() {
  std::string bytes;
  for (int byte = 0; byte < 256; ++byte) bytes += static_cast<char>(byte);
  return bytes;
}

TEST(Cp437Text, EveryByteGoesOutPrintableAndComesBackAsItself) {
  const std::string utf8 = Utf8OfCp437(EveryByte());
  EXPECT_TRUE(std::none_of(utf8.begin(), utf8.end(), [](char c) {
    return static_cast<unsigned char>(c) < 0x20 || c == '\x7F';
  }));
  EXPECT_EQ(Cp437OfUtf8(utf8), EveryByte());
}

// A field is passed on as it is only where every byte is printable ASCII: any other byte, at any
// place of a word or of the tail after the last whole word, is written as its glyph.
TEST(Cp437Text, AFieldOfPrintableAsciiIsItselfAndAnyOtherByteAnywhereIsItsGlyph) {
  const std::string printable = "The quick brown f";  // two words and a tail
  for (int byte = 0; byte < 256; ++byte) {
    for (std::size_t at = 0; at < printable.size(); ++at) {
      if ((byte == ' ' || byte == 0) && at + 1 == printable.size()) continue;  // padding: cut
      std::string field = printable;
      field[at] = static_cast<char>(byte);
      const std::string expected = printable.substr(0, at) +
                                   Utf8OfCp437(std::string(1, static_cast<char>(byte))) +
                                   printable.substr(at + 1);
      std::string scratch;
      ASSERT_EQ(Utf8OfField(field, scratch), expected) << "byte " << byte << " at " << at;
    }
  }
}

TEST(Cp437Text, AFieldLosesItsPaddingOfBlanksAndNulBytesMixedInAnyOrder) {
  using std::string_literals::operator""s;
  const std::string padding[] = {std::string(20, ' '), std::string(20, '\0'),
                                 "  \0 \0\0   \0  \0\0\0 \0\0 "s, ""};
  for (const std::string& pad : padding) {
    for (const std::string text : {"", "x", "seven c", "eight ch", "a comment of the run"}) {
      std::string scratch;
      EXPECT_EQ(Utf8OfField(text + pad, scratch), text);
    }
  }
  std::string scratch;
  EXPECT_EQ(Utf8OfField("kept \0 inside"s + std::string(16, ' '), scratch), "kept \u2400 inside");
}

TEST(Cp437Text, WritesThePcGlyphs) {
  const struct {
    std::string bytes;
    std::string utf8;
  } cases[] = {
      {"TCELL", "TCELL"},
      {"\370C", "°C"},
      {"\xE6V", "µV"},
      {"\x1B]0;title\x07", "←]0;title•"},  // a terminal's escape sequence, defused
      {std::string("a\0b", 3), "a\u2400b"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.utf8);
    EXPECT_EQ(Utf8OfCp437(c.bytes), c.utf8);
  }
}

TEST(Cp437Text, ReadsControlsAsThemselvesAndRefusesWhatTheCodePageLacks) {
  EXPECT_EQ(Cp437OfUtf8("a\tb"), "a\tb");
  EXPECT_EQ(Cp437OfUtf8("\u00A0"), "\xFF");
  const struct {
    std::string utf8;
    std::string why;
  } refused[] = {
      {"5 \u20AC", "holds U+20AC, a character code page 437 has no byte for"},
      {"\U0001F600", "holds U+1F600, a character code page 437 has no byte for"},
      {"\370C", "is not UTF-8 text"},  // code page 437 bytes, not UTF-8
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.utf8);
    try {
      Cp437OfUtf8(c.utf8);
      ADD_FAILURE() << "accepted";
    } catch (const std::invalid_argument& error) {
      EXPECT_EQ(error.what(), c.why);
    }
  }
}

TEST(Cp437Text, CutsOnlyALeadingByteOrderMark) {
  EXPECT_EQ(WithoutByteOrderMark("\xEF\xBB\xBF"
                                 "channel"),
            "channel");
  EXPECT_EQ(WithoutByteOrderMark("channel\xEF\xBB\xBF"), "channel\xEF\xBB\xBF");
  EXPECT_EQ(WithoutByteOrderMark(""), "");
}

}  // namespace
}  // namespace veltrane::text
