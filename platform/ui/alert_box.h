// SPDX-License-Identifier: MIT
// The alert box: a modal window of lines ("|" ends each) above a rule and up to three push buttons.
// The focus starts on the first button; Tab and Shift+Tab walk the buttons, Enter, Space or a click
// chooses one.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/screen/screen.h"
#include "platform/ui/colours.h"
#include "platform/ui/drawing.h"
#include "platform/ui/event_source.h"

namespace veltrane::ui {

enum class AlertStyle {
  Left = 1,     // lines start at column 2 of the interior
  Centred = 4,  // lines centred in the interior
};

// The texts of buttons 1 to 3; an empty text is no button (the others keep their numbers).
using AlertButtons = std::array<std::string, 3>;

// Shows the box with the given interior, waits for the operator and closes it. Returns the number
// of the chosen button; Escape returns the number of the button that reads "CANCEL", or 0 when
// none does. Lines sit on the interior's rows from the top, each cut to its width; the buttons
// share its last row and the rule runs above them.
int AlertBox(screen::Screen& screen, EventSource& events, ColourScheme scheme, AlertStyle style,
             std::string_view text, Rect interior, const AlertButtons& buttons);

// The text cut into lines of at most `width` characters, broken at a blank where one is in the
// second half of the line, so that a long message keeps every word.
std::vector<std::string> WrapAlertText(std::string_view text, std::size_t width);

}  // namespace veltrane::ui
