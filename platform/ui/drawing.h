// SPDX-License-Identifier: MIT
// Drawing shared by the widgets: single-line boxes in code page 437, shadows, and the saved cells
// that a window or a pull-down puts back when it closes.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/screen/screen.h"
#include "platform/ui/colours.h"

namespace veltrane::ui {

namespace glyph {
inline constexpr std::uint8_t kTopLeft = 0xDA;      // ┌
inline constexpr std::uint8_t kHorizontal = 0xC4;   // ─
inline constexpr std::uint8_t kTopRight = 0xBF;     // ┐
inline constexpr std::uint8_t kVertical = 0xB3;     // │
inline constexpr std::uint8_t kBottomLeft = 0xC0;   // └
inline constexpr std::uint8_t kBottomRight = 0xD9;  // ┘
inline constexpr std::uint8_t kTeeRight = 0xC3;     // ├
inline constexpr std::uint8_t kTeeLeft = 0xB4;      // ┤
inline constexpr std::uint8_t kCheckMark = 0xFB;    // √
inline constexpr std::uint8_t kArrowUp = 0x18;      // ↑
inline constexpr std::uint8_t kArrowDown = 0x19;    // ↓
}  // namespace glyph

// Screen cells from top-left to bottom-right, both included (1-based).
struct Rect {
  int top = 1;
  int left = 1;
  int bottom = 1;
  int right = 1;
  int Width() const { return right - left + 1; }
  int Height() const { return bottom - top + 1; }
  bool Contains(int row, int column) const {
    return row >= top && row <= bottom && column >= left && column <= right;
  }
  bool operator==(const Rect&) const = default;
};

// The rectangle one cell larger on every side: the frame around an interior.
Rect Around(Rect interior);

void FillRect(screen::Screen& screen, Rect area, Colour colour);
// A single-line box on the outline of `outer`; the inside is left alone.
void DrawBox(screen::Screen& screen, Rect outer, Colour colour);
// A horizontal line on `row` from `left` to `right`, ending in tees that join a frame there.
void DrawRule(screen::Screen& screen, int row, int left, int right, Colour colour);
// Text written in `colour` with the character at `marked` (0-based; none when out of range) in
// `marked_colour`.
void PutMarkedText(screen::Screen& screen, int row, int column, std::string_view text,
                   Colour colour, int marked, Colour marked_colour);

// The cells a shadow darkens: two columns right of `outer` and one row below it, offset by one row
// and two columns, as a lamp at the top left would cast it.
Rect ShadowBounds(Rect outer);
// Darkens the shadow cells of `outer`, keeping their characters.
void DrawShadow(screen::Screen& screen, Rect outer, Colour shadow);

// The cells of a rectangle as they were when it was saved.
class SavedArea {
 public:
  SavedArea(const screen::Screen& screen, Rect area);
  void Restore(screen::Screen& screen) const;

 private:
  Rect area_;
  std::vector<screen::Cell> cells_;
};

}  // namespace veltrane::ui
