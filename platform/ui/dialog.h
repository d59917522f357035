// SPDX-License-Identifier: MIT
// The modal loop of a dialog window: it shows the focus, hands editing keys to the focused edit
// field and returns at the first event the dialog itself must act on.
#pragma once

#include <utility>
#include <vector>

#include "platform/ui/button.h"
#include "platform/ui/colours.h"
#include "platform/ui/edit_field.h"
#include "platform/ui/event_source.h"
#include "platform/ui/focus_ring.h"
#include "platform/ui/window.h"

namespace veltrane::ui {

enum class DialogEventKind {
  None,  // no event (fetched already, or no run yet)
  Enter,
  Tab,
  ShiftTab,
  Escape,
  Space,        // only with the focus on a button (`number`); in an edit field it types a blank
  ButtonClick,  // `number` is the button
  FieldClick,   // `number` is the edit field
};

struct DialogEvent {
  DialogEventKind kind = DialogEventKind::None;
  int number = 0;
  bool operator==(const DialogEvent&) const = default;
};

// The buttons and edit fields of one window, each with its number.
struct DialogWidgets {
  const Window* window = nullptr;
  std::vector<std::pair<int, const Button*>> buttons;
  std::vector<std::pair<int, EditField*>> fields;
};

// Waits for events until one of the kinds above; every other key goes to the focused edit field
// (when the focus is on one; a character the field refuses sounds the bell) and other clicks are
// ignored. The screen's text cursor is shown in
// the focused field and hidden otherwise.
DialogEvent RunDialog(EventSource& events, const DialogWidgets& widgets, Focus focus,
                      Colour focus_colour);

}  // namespace veltrane::ui
