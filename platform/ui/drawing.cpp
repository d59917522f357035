// SPDX-License-Identifier: MIT
// Boxes, rules, shadows and saved cells, drawn straight into the screen model.
#include "platform/ui/drawing.h"

#include <string>

namespace veltrane::ui {

namespace {

screen::Cell CellOf(std::uint8_t character, Colour colour) {
  return {character, static_cast<std::uint8_t>(colour.foreground),
          static_cast<std::uint8_t>(colour.background)};
}

}  // namespace

// Rows 5 to 8 and columns 10 to 30 become rows 4 to 9 and columns 9 to 31.
Rect Around(Rect interior) {
  return {interior.top - 1, interior.left - 1, interior.bottom + 1, interior.right + 1};
}

void FillRect(screen::Screen& screen, Rect area, Colour colour) {
  // A negative width would turn into a huge length in the cast to size_t below. An area without
  // rows needs no such test, as the loop then does not run.
  if (area.Width() <= 0) return;
  const std::string blanks(static_cast<std::size_t>(area.Width()), ' ');
  for (int row = area.top; row <= area.bottom; ++row) {
    screen.PutText(row, area.left, blanks, colour.foreground, colour.background);
  }
}

void DrawBox(screen::Screen& screen, Rect outer, Colour colour) {
  for (int column = outer.left + 1; column < outer.right; ++column) {
    screen.PutCell(outer.top, column, CellOf(glyph::kHorizontal, colour));
    screen.PutCell(outer.bottom, column, CellOf(glyph::kHorizontal, colour));
  }
  for (int row = outer.top + 1; row < outer.bottom; ++row) {
    screen.PutCell(row, outer.left, CellOf(glyph::kVertical, colour));
    screen.PutCell(row, outer.right, CellOf(glyph::kVertical, colour));
  }
  screen.PutCell(outer.top, outer.left, CellOf(glyph::kTopLeft, colour));
  screen.PutCell(outer.top, outer.right, CellOf(glyph::kTopRight, colour));
  screen.PutCell(outer.bottom, outer.left, CellOf(glyph::kBottomLeft, colour));
  screen.PutCell(outer.bottom, outer.right, CellOf(glyph::kBottomRight, colour));
}

void DrawRule(screen::Screen& screen, int row, int left, int right, Colour colour) {
  for (int column = left + 1; column < right; ++column) {
    screen.PutCell(row, column, CellOf(glyph::kHorizontal, colour));
  }
  // The tees are named for the side their arm points to: the right-pointing one belongs at the
  // left end, where it joins the frame's vertical line to the rule.
  screen.PutCell(row, left, CellOf(glyph::kTeeRight, colour));
  screen.PutCell(row, right, CellOf(glyph::kTeeLeft, colour));
}

void PutMarkedText(screen::Screen& screen, int row, int column, std::string_view text,
                   Colour colour, int marked, Colour marked_colour) {
  screen.PutText(row, column, text, colour.foreground, colour.background);
  // The whole text is already written, so an index out of range, such as -1, just leaves it
  // without a mark. With the text "File" at column 10 and marked 1, the "i" at column 11 is put
  // again in the marked colour.
  if (marked < 0 || marked >= static_cast<int>(text.size())) return;
  const auto character = static_cast<std::uint8_t>(text[static_cast<std::size_t>(marked)]);
  screen.PutCell(row, column + marked, CellOf(character, marked_colour));
}

// The result spans the window as well as its shadow, so one SavedArea of it covers both. An outer
// of rows 5 to 8 and columns 10 to 30 gives rows 5 to 9 and columns 10 to 32.
Rect ShadowBounds(Rect outer) { return {outer.top, outer.left, outer.bottom + 1, outer.right + 2}; }

void DrawShadow(screen::Screen& screen, Rect outer, Colour shadow) {
  const auto darken = [&](int row, int column) {
    screen::Cell cell = screen.CellAt(row, column);
    cell.foreground = static_cast<std::uint8_t>(shadow.foreground);
    cell.background = static_cast<std::uint8_t>(shadow.background);
    screen.PutCell(row, column, cell);
  };
  // The right strip takes in the corner cells on the row below the window, so the bottom loop can
  // stop at outer.right. For rows 5 to 8 and columns 10 to 30, this darkens columns 31 and 32 on
  // rows 6 to 9, then columns 12 to 30 on row 9.
  for (int row = outer.top + 1; row <= outer.bottom + 1; ++row) {
    darken(row, outer.right + 1);
    darken(row, outer.right + 2);
  }
  for (int column = outer.left + 2; column <= outer.right; ++column)
    darken(outer.bottom + 1, column);
}

SavedArea::SavedArea(const screen::Screen& screen, Rect area) : area_(area) {
  for (int row = area.top; row <= area.bottom; ++row) {
    for (int column = area.left; column <= area.right; ++column) {
      cells_.push_back(screen.CellAt(row, column));
    }
  }
}

void SavedArea::Restore(screen::Screen& screen) const {
  // The cells carry no coordinates. Their place follows from the order alone, so these loops must
  // walk rows and columns exactly as the constructor does.
  auto cell = cells_.begin();
  for (int row = area_.top; row <= area_.bottom; ++row) {
    for (int column = area_.left; column <= area_.right; ++column)
      screen.PutCell(row, column, *cell++);
  }
}

}  // namespace veltrane::ui
