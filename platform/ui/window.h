// SPDX-License-Identifier: MIT
// A modal window: a single-line frame with a shadow, fixed in place, that puts back what was under
// it when it closes. Positions inside are window coordinates: row 1, column 1 is the top-left cell
// of the interior.
#pragma once

#include <string_view>

#include "platform/screen/screen.h"
#include "platform/ui/colours.h"
#include "platform/ui/drawing.h"

namespace veltrane::ui {

enum class PrintMode {
  Clip = 1,  // text past the right edge of the interior is dropped
  Wrap = 2,  // text goes on at column 1 of the next row; rows past the bottom are dropped
};

struct WindowColours {
  Colour text{0, 7};   // labels and edit fields
  Colour frame{0, 7};  // the frame, the interior, inner boxes and rules
  int highlight = 15;  // the brackets of push buttons in the default state
};

// The colours of the toolkit's own windows (alert boxes, list choosers).
WindowColours OwnWindowColours(ColourScheme scheme);

class Window {
 public:
  // Saves the cells under the frame and the shadow, then draws both and clears the interior.
  Window(screen::Screen& screen, Rect interior, WindowColours colours, Colour shadow);
  // Puts back what was under the window.
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  const Rect& Interior() const { return interior_; }
  const WindowColours& Colours() const { return colours_; }
  screen::Screen& Target() const { return screen_; }
  int ScreenRow(int row) const { return interior_.top + row - 1; }
  int ScreenColumn(int column) const { return interior_.left + column - 1; }
  // Whether a screen cell lies on the window, frame included.

  // A label in the text colours.
  void Text(int row, int column, std::string_view text, PrintMode mode);
  // A single-line box on the outline of rows row1-row2, columns column1-column2.
  void InnerBox(int row1, int column1, int row2, int column2);
  // A line across the interior on `row`, joined to the frame with tees.
  void Rule(int row);
  // Puts the screen's text cursor on a cell of the interior.
  void Cursor(int row, int column);

 private:
  screen::Screen& screen_;
  Rect interior_;
  WindowColours colours_;
  SavedArea under_;
};

}  // namespace veltrane::ui
