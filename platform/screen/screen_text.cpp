// SPDX-License-Identifier: MIT
#include "platform/screen/screen_text.h"

#include "platform/text/code_page_437.h"

namespace veltrane::screen {

// Turns the screen's code page 437 rows into UTF-8, one row or all of them, without changing the
// screen.
std::string RowUtf8(const Screen& screen, int row) {
  return text::Utf8OfBytes(screen.RowText(row));
}

std::string ScreenText(const Screen& screen) {
  std::string text;
  for (int row = 1; row <= screen.Rows(); ++row) {
    std::string line = RowUtf8(screen, row);
    // For an all-blank row npos + 1 wraps to 0, so the whole line goes.
    line.erase(line.find_last_not_of(' ') + 1);
    text += line;
    text += '\n';
  }
  return text;
}

}  // namespace veltrane::screen
