// SPDX-License-Identifier: MIT
// Frames, labels, boxes and rules of a modal window.
#include "platform/ui/window.h"

#include <algorithm>

namespace veltrane::ui {

// Draws a window directly into the screen model and undoes it through the area saved at
// construction. Text, boxes, rules and the cursor turn window coordinates into screen cells
// through the interior's top-left corner.
WindowColours OwnWindowColours(ColourScheme scheme) {
  return {ColourOf(Role::DialogText, scheme), ColourOf(Role::DialogFrame, scheme),
          ColourOf(Role::Highlight, scheme).foreground};
}

// The cells are saved in the initialiser list, before the body draws; saved any later, they would
// already hold the shadow and frame.
Window::Window(screen::Screen& screen, Rect interior, WindowColours colours, Colour shadow)
    : screen_(screen),
      interior_(interior),
      colours_(colours),
      under_(screen, ShadowBounds(Around(interior))) {
  const Rect frame = Around(interior);
  DrawShadow(screen_, frame, shadow);
  FillRect(screen_, interior_, colours_.frame);
  DrawBox(screen_, frame, colours_.frame);
}

Window::~Window() { under_.Restore(screen_); }

void Window::Text(int row, int column, std::string_view text, PrintMode mode) {
  const int width = interior_.Width();
  while (!text.empty() && row <= interior_.Height()) {
    // The row is full. With a width of 10, "ABCDE" at column 8 puts "ABC" in columns 8 to 10 and,
    // when wrapping, "DE" at column 1 of the next row.
    if (column > width) {
      if (mode == PrintMode::Clip) return;
      ++row;
      column = 1;
      continue;
    }
    const auto count = std::min(text.size(), static_cast<std::size_t>(width - column + 1));
    screen_.PutText(ScreenRow(row), ScreenColumn(column), text.substr(0, count),
                    colours_.text.foreground, colours_.text.background);
    text.remove_prefix(count);
    column += static_cast<int>(count);
  }
}

void Window::InnerBox(int row1, int column1, int row2, int column2) {
  DrawBox(screen_, {ScreenRow(row1), ScreenColumn(column1), ScreenRow(row2), ScreenColumn(column2)},
          colours_.frame);
}

void Window::Rule(int row) {
  DrawRule(screen_, ScreenRow(row), interior_.left - 1, interior_.right + 1, colours_.frame);
}

void Window::Cursor(int row, int column) { screen_.Locate(ScreenRow(row), ScreenColumn(column)); }

}  // namespace veltrane::ui
