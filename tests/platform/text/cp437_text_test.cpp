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
