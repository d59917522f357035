// SPDX-License-Identifier: MIT
// The PC's colours on a terminal: the swapped colour order, and that every foreground on every
// background gets a pair showing exactly those colours (or the nearest the palette has).
#include "platform/frontend/terminal/terminal_colors.h"

#include <gtest/gtest.h>

#include <string>

namespace veltrane::frontend::terminal {
namespace {

// The PC has blue in bit 0 and red in bit 2, the terminal the reverse. Swapping these bits turns
// PC 1 into 4 and PC 3 (binary 011) into 6 (110). Green and the brightness bit stay, so 9 becomes
// 12.
TEST(TerminalColors, SwapsBlueAndRedBetweenPcAndTerminalOrder) {
  const int expected[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  for (int pc = 0; pc < 16; ++pc) {
    SCOPED_TRACE("PC colour " + std::to_string(pc));
    EXPECT_EQ(TerminalColorOf(pc), expected[pc]);
    EXPECT_EQ(TerminalColorOf(pc + 16), expected[pc]) << "colours are taken modulo 16";
  }
}

TEST(TerminalColors, SixteenColourTerminalsShowEveryPairExactly) {
  for (int fg = 0; fg < 16; ++fg) {
    for (int bg = 0; bg < 16; ++bg) {
      SCOPED_TRACE("foreground " + std::to_string(fg) + " on " + std::to_string(bg));
      const CellStyle style = StyleOf(Palette::Sixteen, fg, bg);
      // Pair 0 is the terminal's own default, whose colours are not set here, so an exact style
      // must not use it. The range is asserted first because the pair is looked up next.
      ASSERT_GE(style.pair, 1);
      ASSERT_LT(style.pair, PairCount(Palette::Sixteen));
      const PairColors colors = ColorsOfPair(Palette::Sixteen, style.pair);
      EXPECT_EQ(colors.foreground, TerminalColorOf(fg));
      EXPECT_EQ(colors.background, TerminalColorOf(bg));
      EXPECT_FALSE(style.bold || style.reverse);
    }
  }
}

// With eight colours, brightness can only be shown as bold: PC 12 on 9 becomes bold PC 4 on 1.
TEST(TerminalColors, EightColourTerminalsShowBrightForegroundsBoldAndDarkenBackgrounds) {
  for (int fg = 0; fg < 16; ++fg) {
    for (int bg = 0; bg < 16; ++bg) {
      SCOPED_TRACE("foreground " + std::to_string(fg) + " on " + std::to_string(bg));
      const CellStyle style = StyleOf(Palette::Eight, fg, bg);
      ASSERT_GE(style.pair, 0);
      ASSERT_LT(style.pair, PairCount(Palette::Eight));
      EXPECT_EQ(style.bold, fg >= 8);
      // Bright colours fold onto the first eight, so this also covers 15 on 8. Pair 0 has no
      // colours to look up, hence the skip.
      if (fg % 8 == 7 && bg % 8 == 0) {
        EXPECT_EQ(style.pair, 0) << "grey on black is the terminal's default pair";
        continue;
      }
      const PairColors colors = ColorsOfPair(Palette::Eight, style.pair);
      EXPECT_EQ(colors.foreground, TerminalColorOf(fg % 8));
      EXPECT_EQ(colors.background, TerminalColorOf(bg % 8));
    }
  }
}

// The style holds pair, bold and reverse. A foreground of 8 or more gives bold and a background
// other than black gives reverse, so 14 on 1 gives both.
TEST(TerminalColors, MonochromeTerminalsReverseColouredBackgrounds) {
  EXPECT_EQ(StyleOf(Palette::None, 7, 0), (CellStyle{0, false, false}));
  EXPECT_EQ(StyleOf(Palette::None, 15, 0), (CellStyle{0, true, false}));
  EXPECT_EQ(StyleOf(Palette::None, 0, 7), (CellStyle{0, false, true}));
  EXPECT_EQ(StyleOf(Palette::None, 14, 1), (CellStyle{0, true, true}));
}

TEST(TerminalColors, PaletteFollowsWhatTheTerminalHas) {
  struct Case {
    bool has_colors;
    int colors;
    int pairs;
    Palette expected;
  };
  // Sixteen colours need 16 x 16 pairs besides pair 0, which makes 257; with 256 the palette falls
  // back to eight. Eight need 64, as grey on black uses pair 0, and with 63 there is no colour. A
  // terminal without colours gets none, whatever its counts say.
  const Case cases[] = {
      {true, 256, 65536, Palette::Sixteen}, {true, 16, 257, Palette::Sixteen},
      {true, 16, 256, Palette::Eight},      {true, 8, 64, Palette::Eight},
      {true, 8, 63, Palette::None},         {false, 256, 65536, Palette::None},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(std::to_string(test.colors) + " colours, " + std::to_string(test.pairs) +
                 " pairs");
    EXPECT_EQ(PaletteFor(test.has_colors, test.colors, test.pairs), test.expected);
  }
}

}  // namespace
}  // namespace veltrane::frontend::terminal
