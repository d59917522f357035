// SPDX-License-Identifier: MIT
// The modal loop and the sorting of raw events into dialog events.
#include "platform/ui/dialog.h"

#include <optional>

namespace veltrane::ui {

namespace {

using frontend::Event;

void ShowFocus(const DialogWidgets& widgets, Focus focus, Colour focus_colour) {
  // Hidden before anything is drawn, because only a focused field turns the cursor on again in its
  // Draw. With the focus on a button it therefore stays hidden.
  widgets.window->Target().ShowCursor(false);
  for (const auto& [number, button] : widgets.buttons) {
    button->Draw(*widgets.window, focus.IsButton(number), focus_colour);
  }
  for (const auto& [number, field] : widgets.fields) {
    field->Draw(*widgets.window, focus.IsField(number));
  }
}

std::optional<DialogEvent> ClickEvent(const DialogWidgets& widgets, const Event& click) {
  // Buttons are tested before fields, so a cell that both cover counts as a click on the button.
  for (const auto& [number, button] : widgets.buttons) {
    if (button->Contains(*widgets.window, click.row, click.column)) {
      return DialogEvent{DialogEventKind::ButtonClick, number};
    }
  }
  for (const auto& [number, field] : widgets.fields) {
    if (field->Contains(*widgets.window, click.row, click.column)) {
      return DialogEvent{DialogEventKind::FieldClick, number};
    }
  }
  return std::nullopt;
}

std::optional<DialogEvent> KeyEvent(const Event& key, Focus focus) {
  if (key.IsChar(frontend::kEnter)) return DialogEvent{DialogEventKind::Enter};
  if (key.IsChar(frontend::kTab)) return DialogEvent{DialogEventKind::Tab};
  if (key.IsExtended(frontend::scan::kShiftTab)) return DialogEvent{DialogEventKind::ShiftTab};
  if (key.IsChar(frontend::kEscape)) return DialogEvent{DialogEventKind::Escape};
  // Without the focus on a button, Space gives no event here, which lets RunDialog pass it to the
  // focused field as an ordinary character.
  if (key.IsChar(frontend::kSpace) && focus.kind == Focus::Kind::Button) {
    return DialogEvent{DialogEventKind::Space, focus.number};
  }
  return std::nullopt;
}

EditField* FocusedField(const DialogWidgets& widgets, Focus focus) {
  for (const auto& [number, field] : widgets.fields) {
    if (focus.IsField(number)) return field;
  }
  return nullptr;
}

}  // namespace

DialogEvent RunDialog(EventSource& events, const DialogWidgets& widgets, Focus focus,
                      Colour focus_colour) {
  // Looked up once, since the focus does not change during a run: Tab and clicks on widgets are
  // returned, and the caller moves the focus before it calls again. Null when the focus is not on
  // a field.
  EditField* field = FocusedField(widgets, focus);
  for (;;) {
    ShowFocus(widgets, focus, focus_colour);
    const Event event = events.Wait();
    const auto outcome = event.IsKey() ? KeyEvent(event, focus) : ClickEvent(widgets, event);
    if (outcome) return *outcome;
    // Edit returns false both for a refused character and for an event it has no use for. Refuses
    // tells the two apart, so a stray click or function key stays silent.
    if (field != nullptr && !field->Edit(event) && field->Refuses(event)) events.Bell();
  }
}

}  // namespace veltrane::ui
