// SPDX-License-Identifier: MIT
// A graphics cell's pixels as a braille character, read eight pixels at a time.
#include "platform/frontend/braille_cell.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "platform/text/code_page_437.h"

namespace veltrane::frontend {

namespace {

constexpr char32_t kBrailleBlank = U'\u2800';
constexpr int kBlockHeight = 2;
constexpr int kLastDotRow = 3;
constexpr std::uint8_t kWhite = 15;
// The bit of each dot by [dot row][dot column]: dots 1-3 and 4-6 run down the two columns, 7 and 8
// are the bottom row, added later to the six-dot cell.
constexpr std::array<std::array<unsigned, 2>, 4> kDotBits = {
    {{0x01, 0x08}, {0x02, 0x10}, {0x04, 0x20}, {0x40, 0x80}}};

// The eight pixels of a cell's pixel row as one word, the leftmost pixel in the lowest byte.
std::uint64_t PixelRowWord(const std::uint8_t* pixels) {
  std::uint64_t word = 0;
  std::memcpy(&word, pixels, sizeof word);
  if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
  return word;
}

constexpr std::uint64_t kLowSeven = 0x7F7F7F7F7F7F7F7FULL;
constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;
constexpr std::uint64_t kLeftHalf = 0x0000000080808080ULL;  // the high bits of pixels 0..3

// The high bit of every byte that is not zero.
std::uint64_t NonZeroBytes(std::uint64_t word) {
  return (((word & kLowSeven) + kLowSeven) | word) & kHighBits;
}

// The high bit of every pixel that shows a colour other than 0 (neither 0 nor unset).
std::uint64_t LitPixels(std::uint64_t word) { return NonZeroBytes(word) & NonZeroBytes(~word); }

std::uint64_t SetPixels(std::uint64_t word) { return NonZeroBytes(~word); }

// The pixel rows a cell's dots cover: its own eight, and for the last row also the ones below the
// last cell row, which no cell holds (the chart pins its lowest values there).
int BottomOf(const screen::Screen& screen, int row) {
  return row == screen.Rows() ? screen::kPixelHeight : row * screen::kCellPixels;
}

const std::uint8_t* CellPixels(const screen::Screen& screen, int y, int column) {
  return screen.Pixels().data() + static_cast<std::size_t>(y) * screen::kPixelWidth +
         static_cast<std::size_t>((column - 1) * screen::kCellPixels);
}

// Only the last row can have pixels its flag does not know of: those below the last cell row.
bool AnyPixelSet(const screen::Screen& screen, int row, int column) {
  if (screen.CellHasPixels(row, column)) return true;
  if (row != screen.Rows()) return false;
  for (int y = row * screen::kCellPixels; y < screen::kPixelHeight; ++y) {
    if (SetPixels(PixelRowWord(CellPixels(screen, y, column))) != 0) return true;
  }
  return false;
}

std::uint8_t MostUsed(const std::array<int, 16>& counts) {
  const auto most = std::max_element(counts.begin() + 1, counts.end());  // the first of equals
  return static_cast<std::uint8_t>(most - counts.begin());
}

bool IsBlank(std::uint8_t character) {
  return character == ' ' || character == 0 || character == 0xFF;
}

}  // namespace

std::optional<BrailleCell> BrailleOf(const screen::Screen& screen, int row, int column) {
  if (!screen::IsGraphics(screen.CurrentMode()) || !AnyPixelSet(screen, row, column)) {
    return std::nullopt;
  }
  const int top = (row - 1) * screen::kCellPixels;
  unsigned dots = 0;
  std::array<int, 16> counts{};
  for (int y = top; y < BottomOf(screen, row); ++y) {
    const std::uint8_t* pixels = CellPixels(screen, y, column);
    std::uint64_t lit = LitPixels(PixelRowWord(pixels));
    if (lit == 0) continue;
    const auto dot_row = static_cast<std::size_t>(std::min((y - top) / kBlockHeight, kLastDotRow));
    if ((lit & kLeftHalf) != 0) dots |= kDotBits[dot_row][0];
    if ((lit & ~kLeftHalf) != 0) dots |= kDotBits[dot_row][1];
    for (; lit != 0; lit &= lit - 1) ++counts[pixels[std::countr_zero(lit) / 8]];
  }
  if (dots == 0) return BrailleCell{};
  const bool mono = screen.CurrentMode() == screen::Mode::GraphicsMono;
  return BrailleCell{static_cast<char32_t>(kBrailleBlank + dots), mono ? kWhite : MostUsed(counts)};
}

TerminalCell TerminalCellOf(const screen::Screen& screen, int row, int column) {
  const screen::Cell& cell = screen.CellAt(row, column);
  if (!IsBlank(cell.character)) {
    return {text::UnicodeOf(cell.character), cell.foreground, cell.background};
  }
  if (const std::optional<BrailleCell> dots = BrailleOf(screen, row, column)) {
    return {dots->character, dots->foreground, 0};
  }
  return {text::UnicodeOf(cell.character), cell.foreground, cell.background};
}

}  // namespace veltrane::frontend
