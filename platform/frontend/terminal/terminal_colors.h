// SPDX-License-Identifier: MIT
// How the PC's 16 colours are shown with the colours a terminal has: colour pairs for every
// foreground on every background, bold for bright colours where the terminal has only eight.
#pragma once

namespace veltrane::frontend::terminal {

enum class Palette {
  Sixteen,  // 16 colours and at least 257 pairs: every PC colour exactly
  Eight,    // 8 colours and 64 pairs: bright foregrounds bold, bright backgrounds dark
  None,     // no colours: bright foregrounds bold, coloured backgrounds reversed
};

Palette PaletteFor(bool has_colors, int colors, int color_pairs);

// The terminal's colour number of a PC colour 0..15: the PC counts 1 blue and 4 red, terminals
// 1 red and 4 blue.
int TerminalColorOf(int pc_color);

struct CellStyle {
  int pair = 0;
  bool bold = false;
  bool reverse = false;
  bool operator==(const CellStyle&) const = default;
};
// The style that shows a PC foreground on a PC background (both taken modulo 16).
CellStyle StyleOf(Palette palette, int foreground, int background);

// The pairs a palette uses are 1..PairCount(palette) - 1 (pair 0 is the terminal's own default),
// each with the terminal colours it must be given.
int PairCount(Palette palette);
struct PairColors {
  int foreground = 0;
  int background = 0;
};
PairColors ColorsOfPair(Palette palette, int pair);

}  // namespace veltrane::frontend::terminal
