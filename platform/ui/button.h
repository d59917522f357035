// SPDX-License-Identifier: MIT
// A push button: its text between brackets, "[ OK ]". In the default state the brackets are drawn
// in the window's highlight colour; the focused button shows its text in the focus colours.
#pragma once

#include <string>

#include "platform/ui/colours.h"
#include "platform/ui/window.h"

namespace veltrane::ui {

enum class ButtonState { Normal, Default };

class Button {
 public:
  // At `row`, `column` of a window (the left bracket's cell).
  Button(int row, int column, std::string text, ButtonState state);

  // Cells the button takes on its row: the text, a blank on each side and the brackets.
  static int WidthOf(const std::string& text) { return static_cast<int>(text.size()) + 4; }

  const std::string& Text() const { return text_; }
  void Draw(const Window& window, bool focused, Colour focus) const;
  bool Contains(const Window& window, int screen_row, int screen_column) const;

 private:
  int row_;
  int column_;
  std::string text_;
  ButtonState state_;
};

}  // namespace veltrane::ui
