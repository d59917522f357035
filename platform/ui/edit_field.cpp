// SPDX-License-Identifier: MIT
// Editing and drawing of one-line edit fields.
#include "platform/ui/edit_field.h"

#include <algorithm>
#include <utility>

namespace veltrane::ui {

namespace {

constexpr std::uint8_t kDeleteCharacter = 127;

bool IsTyped(std::uint8_t character) {
  // The code is unsigned, so the characters above 127 count as typed too, while the control codes
  // below the blank do not.
  return character >= frontend::kSpace && character != kDeleteCharacter;
}

}  // namespace

EditField::EditField(int row, int column, int visible_width, int max_length, std::string text)
    : row_(row),
      column_(column),
      visible_width_(std::clamp(visible_width, 1, kFieldBuffer)),
      max_length_(static_cast<std::size_t>(std::clamp(max_length, 0, kFieldBuffer))),
      text_(std::move(text)) {
  // Cut at the buffer and not at max_length_, so a longer initial text survives until the operator
  // shortens it.
  if (text_.size() > static_cast<std::size_t>(kFieldBuffer)) text_.resize(kFieldBuffer);
  cursor_ = text_.size();
  KeepCursorVisible();
}

void EditField::Draw(const Window& window, bool focused) const {
  screen::Screen& screen = window.Target();
  const auto width = static_cast<std::size_t>(visible_width_);
  std::string shown = text_.substr(std::min(first_, text_.size()), width);
  // Padding to the full width wipes characters left on the screen by a longer text.
  shown.resize(width, ' ');
  const Colour colour = window.Colours().text;
  const int row = window.ScreenRow(row_);
  const int left = window.ScreenColumn(column_);
  screen.PutText(row, left, shown, colour.foreground, colour.background);
  if (!focused) return;
  // KeepCursorVisible holds first_ at or below cursor_ and less than a width behind it, so the
  // difference cannot wrap and the text cursor stays inside the field.
  screen.Locate(row, left + static_cast<int>(cursor_ - first_));
  screen.ShowCursor(true);
}

bool EditField::Edit(const frontend::Event& event) {
  if (!event.IsKey()) return false;
  // A character of 0 marks a key without a character; its scan code tells which one it is.
  if (event.character == 0) return EditKey(event.scan);
  if (event.character == frontend::kBackspace) {
    // At the start of the text nothing is erased, yet the key still counts as handled.
    if (cursor_ > 0) text_.erase(--cursor_, 1);
  } else if (IsTyped(event.character)) {
    // Returning false, with the text unchanged, is what leads RunDialog to sound the bell.
    if (Refuses(event)) return false;
    Type(static_cast<char>(event.character));
  } else {
    return false;
  }
  KeepCursorVisible();
  return true;
}

bool EditField::Refuses(const frontend::Event& event) const {
  return event.IsKey() && event.character != 0 &&
         refused_.find(static_cast<char>(event.character)) != std::string::npos;
}

bool EditField::EditKey(std::uint8_t scan) {
  namespace key = frontend::scan;
  switch (scan) {
    case key::kLeft:
      cursor_ = cursor_ > 0 ? cursor_ - 1 : 0;
      break;
    case key::kRight:
      cursor_ = std::min(cursor_ + 1, text_.size());
      break;
    case key::kHome:
      cursor_ = 0;
      break;
    case key::kEnd:
      cursor_ = text_.size();
      break;
    case key::kDelete:
      if (cursor_ < text_.size()) text_.erase(cursor_, 1);
      break;
    case key::kInsert:
      overwrite_ = !overwrite_;
      break;
    default:
      return false;
  }
  KeepCursorVisible();
  return true;
}

void EditField::Type(char character) {
  // Overwriting does not lengthen the text, so it works even at or above max_length_. At the end
  // of the text overwrite mode falls through to inserting. With a maximum of 3 and "ABC", typing X
  // at position 1 gives "AXC" in overwrite mode and changes nothing in insert mode.
  if (overwrite_ && cursor_ < text_.size()) {
    text_[cursor_++] = character;
  } else if (text_.size() < max_length_) {
    text_.insert(cursor_++, 1, character);
  }
}

void EditField::KeepCursorVisible() {
  const auto width = static_cast<std::size_t>(visible_width_);
  if (cursor_ < first_) first_ = cursor_;
  // Scrolls just far enough to put the cursor in the last visible cell. With a width of 10, first_
  // at 0 and the cursor at 10, first_ becomes 1. Every change of cursor_ or text_ must be followed
  // by this call.
  if (cursor_ >= first_ + width) first_ = cursor_ - width + 1;
}

bool EditField::Contains(const Window& window, int screen_row, int screen_column) const {
  const int left = window.ScreenColumn(column_);
  return screen_row == window.ScreenRow(row_) && screen_column >= left &&
         screen_column < left + visible_width_;
}

}  // namespace veltrane::ui
