// SPDX-License-Identifier: MIT
// A one-line edit field: a visible width and a maximum length (both at most the 255 characters of
// its buffer). It scrolls sideways when its text is wider than it; the screen's text cursor marks
// the editing position while it has the focus.
#pragma once

#include <cstddef>
#include <string>
#include <utility>

#include "platform/frontend/event.h"
#include "platform/ui/window.h"

namespace veltrane::ui {

inline constexpr int kFieldBuffer = 255;

class EditField {
 public:
  // At `row`, `column` of a window. The initial text is kept whole (up to the buffer) even when it
  // is longer than `max_length`; typing then adds nothing until it is shorter. The editing position
  // starts after the last character.
  EditField(int row, int column, int visible_width, int max_length, std::string text);

  const std::string& Text() const { return text_; }
  // Characters the field does not take: typing one leaves the text as it is.
  void Refuse(std::string characters) { refused_ = std::move(characters); }
  bool Refuses(const frontend::Event& event) const;
  // Draws the visible part in the window's text colours; when focused, shows the text cursor at
  // the editing position.
  void Draw(const Window& window, bool focused) const;
  // Applies an editing key: a character (typed in insert or overwrite mode), Left, Right, Home,
  // End, Backspace, Delete, Insert (switches overwrite mode). False for any other event.
  bool Edit(const frontend::Event& event);
  bool Contains(const Window& window, int screen_row, int screen_column) const;

 private:
  bool EditKey(std::uint8_t scan);
  void Type(char character);
  void KeepCursorVisible();

  int row_;
  int column_;
  int visible_width_;
  std::size_t max_length_;
  std::string text_;
  std::size_t cursor_ = 0;  // editing position, 0 .. text size
  std::size_t first_ = 0;   // first character shown
  bool overwrite_ = false;
  std::string refused_;
};

}  // namespace veltrane::ui
