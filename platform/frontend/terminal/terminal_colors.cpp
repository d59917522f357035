// SPDX-License-Identifier: MIT
#include "platform/frontend/terminal/terminal_colors.h"

namespace veltrane::frontend::terminal {

namespace {

// Maps the PC's colours to the pairs and attributes a terminal offers. PaletteFor picks the
// richest palette that fits both limits, and StyleOf numbers a pair for a cell's colours.
// ColorsOfPair undoes that numbering to tell which colours the pair is set up with, so the two
// formulas must change together.
constexpr int kPcColors = 16;
constexpr int kDarkColors = 8;
constexpr int kBright = 8;

// The remainder keeps the sign of the dividend, so -1 gives -1 at first; adding 16 makes it 15.
int Wrap(int color) { return ((color % kPcColors) + kPcColors) % kPcColors; }

}  // namespace

Palette PaletteFor(bool has_colors, int colors, int color_pairs) {
  if (!has_colors) return Palette::None;
  if (colors >= kPcColors && color_pairs >= PairCount(Palette::Sixteen)) return Palette::Sixteen;
  if (colors >= kDarkColors && color_pairs >= PairCount(Palette::Eight)) return Palette::Eight;
  return Palette::None;
}

int TerminalColorOf(int pc_color) {
  const int color = Wrap(pc_color);
  const int blue = color & 1;
  const int red = (color >> 2) & 1;
  // Bits 0 and 2 trade places while green and bright stay: 3 becomes 6, and 9 becomes 12.
  return (color & ~5) | (blue << 2) | red;
}

CellStyle StyleOf(Palette palette, int foreground, int background) {
  const int fg = Wrap(foreground);
  const int bg = Wrap(background);
  switch (palette) {
    case Palette::Sixteen:
      // The 1 keeps pair 0 free: 15 on 1 is pair 242, and ColorsOfPair gets 241 / 16 = 15 and 241
      // % 16 = 1 back.
      return {1 + fg * kPcColors + bg, false, false};
    case Palette::Eight:
      // Grey on black, the PC's usual text, falls on pair 0, the terminal's own default.
      return {(bg % kDarkColors) * kDarkColors + (kDarkColors - 1 - fg % kDarkColors),
              fg >= kBright, false};
    case Palette::None:
      break;
  }
  return {0, fg >= kBright, bg != 0};
}

int PairCount(Palette palette) {
  switch (palette) {
    case Palette::Sixteen:
      return 1 + kPcColors * kPcColors;
    case Palette::Eight:
      return kDarkColors * kDarkColors;
    case Palette::None:
      break;
  }
  return 1;
}

PairColors ColorsOfPair(Palette palette, int pair) {
  if (palette == Palette::Sixteen) {
    return {TerminalColorOf((pair - 1) / kPcColors), TerminalColorOf((pair - 1) % kPcColors)};
  }
  return {TerminalColorOf(kDarkColors - 1 - pair % kDarkColors),
          TerminalColorOf(pair / kDarkColors)};
}

}  // namespace veltrane::frontend::terminal
