// A graphics cell's pixels as a braille character.
#include "platform/frontend/braille_cell.h"

#include <algorithm>
#include <array>

namespace veltrane::frontend {

namespace {

constexpr char32_t kBrailleBlank = U'\u2800';
constexpr int kBlockWidth = 4;
constexpr int kBlockHeight = 2;
constexpr int kLastDotRow = 3;
constexpr std::uint8_t kWhite = 15;
// The bit of each dot by [dot row][dot column]: dots 1-3 and 4-6 run down the two columns, 7 and 8
// are the bottom row, added later to the six-dot cell.
constexpr std::array<std::array<unsigned, 2>, 4> kDotBits = {
    {{0x01, 0x08}, {0x02, 0x10}, {0x04, 0x20}, {0x40, 0x80}}};

bool Lit(std::uint8_t pixel) { return pixel != 0 && pixel != screen::kNoPixel; }

// The pixel rows a cell's dots cover: its own eight, and for the last row also the ones below the
// last cell row, which no cell holds (the chart pins its lowest values there).
int BottomOf(const screen::Screen& screen, int row) {
  return row == screen.Rows() ? screen::kPixelHeight : row * screen::kCellPixels;
}

bool AnyPixelSet(const screen::Screen& screen, int row, int column) {
  if (screen.CellHasPixels(row, column)) return true;
  const int left = (column - 1) * screen::kCellPixels;
  for (int y = row * screen::kCellPixels; y < BottomOf(screen, row); ++y) {
    for (int x = left; x < left + screen::kCellPixels; ++x) {
      if (screen.PixelAt(x, y) != screen::kNoPixel) return true;
    }
  }
  return false;
}

std::uint8_t MostUsed(const std::array<int, 16>& counts) {
  const auto most = std::max_element(counts.begin() + 1, counts.end());  // the first of equals
  return static_cast<std::uint8_t>(most - counts.begin());
}

}  // namespace

std::optional<BrailleCell> BrailleOf(const screen::Screen& screen, int row, int column) {
  if (!screen::IsGraphics(screen.CurrentMode()) || !AnyPixelSet(screen, row, column)) {
    return std::nullopt;
  }
  const int left = (column - 1) * screen::kCellPixels;
  const int top = (row - 1) * screen::kCellPixels;
  unsigned dots = 0;
  std::array<int, 16> counts{};
  for (int y = top; y < BottomOf(screen, row); ++y) {
    for (int x = left; x < left + screen::kCellPixels; ++x) {
      const std::uint8_t pixel = screen.PixelAt(x, y);
      if (!Lit(pixel)) continue;
      ++counts[pixel];
      const auto dot_row =
          static_cast<std::size_t>(std::min((y - top) / kBlockHeight, kLastDotRow));
      const auto dot_column = static_cast<std::size_t>((x - left) / kBlockWidth);
      dots |= kDotBits[dot_row][dot_column];
    }
  }
  if (dots == 0) return BrailleCell{};
  const bool mono = screen.CurrentMode() == screen::Mode::GraphicsMono;
  return BrailleCell{static_cast<char32_t>(kBrailleBlank + dots), mono ? kWhite : MostUsed(counts)};
}

}  // namespace veltrane::frontend
