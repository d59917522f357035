// SPDX-License-Identifier: MIT
// Drawing and hit-testing of push buttons.
#include "platform/ui/button.h"

#include <utility>

namespace veltrane::ui {

Button::Button(int row, int column, std::string text, ButtonState state)
    : row_(row), column_(column), text_(std::move(text)), state_(state) {}

// Only the label changes with the focus. The brackets depend on the state alone, so a default
// button keeps its highlighted brackets while another one has the focus.
void Button::Draw(const Window& window, bool focused, Colour focus) const {
  screen::Screen& screen = window.Target();
  const Colour text = window.Colours().text;
  const Colour bracket =
      state_ == ButtonState::Default ? Colour{window.Colours().highlight, text.background} : text;
  const Colour label = focused ? focus : text;
  const int row = window.ScreenRow(row_);
  const int left = window.ScreenColumn(column_);
  screen.PutText(row, left, "[", bracket.foreground, bracket.background);
  screen.PutText(row, left + 1, " " + text_ + " ", label.foreground, label.background);
  // Last cell of the button. With the text "OK" the width is 6: "[" at left, " OK " from left + 1
  // to left + 4, "]" at left + 5.
  screen.PutText(row, left + WidthOf(text_) - 1, "]", bracket.foreground, bracket.background);
}

bool Button::Contains(const Window& window, int screen_row, int screen_column) const {
  const int left = window.ScreenColumn(column_);
  // Both brackets count as part of the button, and the cell at left + WidthOf(text_) is the first
  // one outside.
  return screen_row == window.ScreenRow(row_) && screen_column >= left &&
         screen_column < left + WidthOf(text_);
}

}  // namespace veltrane::ui
