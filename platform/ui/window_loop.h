// SPDX-License-Identifier: MIT
// The event loop every entry and setup window shares: Enter ends the window with the outcome of the
// focus, Space ends it only on the "OK" button, Tab and Shift+Tab both step the focus forward, a
// click on an edit field moves the focus to field 1, a click on a button ends it with that button
// wherever the focus was, Escape closes it. The focus order belongs to each window.
#pragma once

#include <optional>

#include "platform/ui/focus_ring.h"
#include "platform/ui/toolkit.h"

namespace veltrane::ui {

inline constexpr int kOkButton = 1;

// Runs the last opened window until it ends; the focus at the end, or nothing on Escape.
std::optional<Focus> RunWindowLoop(Toolkit& ui, FocusRing& ring);

}  // namespace veltrane::ui
