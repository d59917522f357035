// SPDX-License-Identifier: MIT
// The list chooser: a modal window centred on the screen with a list of 12 visible lines of 15
// characters, scrolling, and "OK" and "Cancel". Arrows, PgUp, PgDn, Home and End move the marked
// line; Enter (on the list or "OK"), Space on "OK", or a click on a line or on "OK" picks; Escape,
// "Cancel" gives 0. Tab and Shift+Tab walk list, "OK" and "Cancel".
#pragma once

#include <string>
#include <vector>

#include "platform/screen/screen.h"
#include "platform/ui/colours.h"
#include "platform/ui/event_source.h"

namespace veltrane::ui {

inline constexpr int kPickLineWidth = 15;
inline constexpr int kPickVisibleLines = 12;

// Returns the position 1..n of the picked entry, or 0. An empty list gives 0 without a window.
int PickList(screen::Screen& screen, EventSource& events, ColourScheme scheme,
             const std::vector<std::string>& entries);

}  // namespace veltrane::ui
