// SPDX-License-Identifier: MIT
// The toolkit's tables of windows, buttons and fields, and the calls that reach the widgets.
#include "platform/ui/toolkit.h"

#include <algorithm>
#include <utility>

#include "platform/runtime/runtime_error.h"
#include "platform/ui/pick_list.h"

namespace veltrane::ui {

namespace {

// Keeps the toolkit's windows, buttons and fields in fixed tables under numbers the caller
// chooses, and passes each call on to the widget in that slot. stack_ lists the open windows in
// opening order, and its back is the window a dialog run works on. A window has to be open before
// anything is written or placed in it, and closing it empties the slots of its buttons and fields.
// A dialog run leaves its result in event_ for a later fetch. Numbers outside a table and windows
// that are not open end in the exception thrown here.
[[noreturn]] void Refuse(const std::string& what) {
  throw runtime::RuntimeError(runtime::ErrorCode::Refused, {}, 0, what);
}

// The sign is tested before the cast, because a negative number would turn into a huge index. Both
// ends are valid: with a last window of 10, 0 and 10 pass and 11 is refused, which is why the
// tables hold one slot more than their last number.
std::size_t CheckedIndex(int number, int last, const char* table) {
  if (number < 0 || number > last) {
    Refuse(std::string(table) + " " + std::to_string(number) + " is outside its table");
  }
  return static_cast<std::size_t>(number);
}

}  // namespace

Toolkit::Toolkit(screen::Screen& screen, EventSource& events)
    : screen_(screen), events_(events), menu_(screen, events) {}

// Windows already open keep the shadow they were built with; only the menu bar and windows created
// from now on take the new one.
void Toolkit::SetColourScheme(ColourScheme scheme) {
  scheme_ = scheme;
  menu_.SetShadow(ColourOf(Role::Shadow, scheme));
}

void Toolkit::UiMenuReset() { menu_.Reset(); }

void Toolkit::UiMenuEntry(int menu, int item, MenuState state, std::string label,
                          int access_position) {
  menu_.Entry(menu, item, state, std::move(label), access_position);
}

void Toolkit::UiMenuEntryState(int menu, int item, MenuState state) {
  menu_.EntryState(menu, item, state);
}

void Toolkit::UiMenuColours(int normal_foreground, int normal_background, int highlight,
                            int disabled_foreground, int cursor_foreground, int cursor_background,
                            int cursor_highlight) {
  menu_.SetColours({normal_foreground, normal_background, highlight, disabled_foreground,
                    cursor_foreground, cursor_background, cursor_highlight});
}

void Toolkit::UiMenuLayout() { menu_.Layout(); }

void Toolkit::UiMenuPaint() { menu_.Paint(); }

std::string Toolkit::UiMenuKey() { return menu_.Key(); }

int Toolkit::UiMenuChoice(int what) { return menu_.Choice(what); }

void Toolkit::UiWindowsReset() {
  while (!stack_.empty()) UiWindowDestroy(stack_.back());
  buttons_ = {};
  fields_ = {};
  // An event that was never fetched is dropped too, so it cannot be taken for the result of a
  // later run.
  event_ = {};
}

void Toolkit::UiWindowCreate(int handle, int row1, int column1, int row2, int column2,
                             const WindowColours& colours) {
  const std::size_t index = CheckedIndex(handle, kLastWindow, "Window");
  // A handle still in use is closed first, so that the old window gives its cells back before the
  // new one saves what is under it, and the handle stands only once in stack_.
  UiWindowDestroy(handle);
  // Built inside the slot, because a Window can be neither copied nor moved.
  windows_[index].emplace(screen_, Rect{row1, column1, row2, column2}, colours,
                          ColourOf(Role::Shadow, scheme_));
  // Pushed only once the window exists; if its construction throws, the stack does not name an
  // empty slot.
  stack_.push_back(handle);
}

void Toolkit::UiWindowDestroy(int handle) {
  const std::size_t index = CheckedIndex(handle, kLastWindow, "Window");
  // Closing a window that is not open does nothing, which lets UiWindowCreate call this without
  // asking first.
  if (!windows_[index]) return;
  // Tests that the slot is filled before reading its window number.
  const auto owned = [handle](const auto& slot) { return slot && slot->window == handle; };
  for (auto& button : buttons_) {
    if (owned(button)) button.reset();
  }
  for (auto& field : fields_) {
    if (owned(field)) field.reset();
  }
  windows_[index].reset();
  // Takes the handle out wherever it stands, so the back is again the most recently opened window
  // that is still open.
  stack_.erase(std::remove(stack_.begin(), stack_.end(), handle), stack_.end());
  screen_.ShowCursor(false);
}

// The reference is good until this handle is destroyed or created anew.
Window& Toolkit::OpenWindow(int handle) {
  auto& window = windows_[CheckedIndex(handle, kLastWindow, "Window")];
  if (!window) Refuse("Window " + std::to_string(handle) + " is not open");
  return *window;
}

void Toolkit::UiWindowCursor(int handle, int row, int column) {
  OpenWindow(handle).Cursor(row, column);
}

void Toolkit::UiWindowText(int handle, int row, int column, std::string_view text, PrintMode mode) {
  OpenWindow(handle).Text(row, column, text, mode);
}

void Toolkit::UiWindowInnerBox(int handle, int row1, int column1, int row2, int column2) {
  OpenWindow(handle).InnerBox(row1, column1, row2, column2);
}

void Toolkit::UiWindowRule(int handle, int row) { OpenWindow(handle).Rule(row); }

// Button numbers are shared by all windows: adding number 3 to a second window takes it away from
// the first. The window and the number are both checked before the slot changes, so a refused call
// leaves the table as it was.
void Toolkit::UiButtonAdd(int button, int handle, int row, int column, std::string text,
                          ButtonState state) {
  const Window& window = OpenWindow(handle);
  auto& slot = buttons_[CheckedIndex(button, kLastButton, "Button")];
  slot.emplace(PlacedButton{handle, Button(row, column, std::move(text), state)});
  // Drawn without the focus; the focus is given only when a dialog runs.
  slot->button.Draw(window, false, ColourOf(Role::Focus, scheme_));
}

void Toolkit::UiFieldAdd(int field, int handle, int row, int column, int visible_width,
                         int max_length, std::string text) {
  const Window& window = OpenWindow(handle);
  auto& slot = fields_[CheckedIndex(field, kLastField, "Edit field")];
  slot.emplace(
      PlacedField{handle, EditField(row, column, visible_width, max_length, std::move(text))});
  slot->field.Draw(window, false);
}

// An undefined field is an error here, while UiFieldText answers it with an empty text. A number
// outside the table is refused by both.
void Toolkit::UiFieldRefuse(int field, std::string characters) {
  auto& slot = fields_[CheckedIndex(field, kLastField, "Edit field")];
  if (!slot) Refuse("Edit field " + std::to_string(field) + " is not defined");
  slot->field.Refuse(std::move(characters));
}

std::string Toolkit::UiFieldText(int field) const {
  const auto& slot = fields_[CheckedIndex(field, kLastField, "Edit field")];
  return slot ? slot->field.Text() : std::string();
}

void Toolkit::UiDialogRun(Focus focus) {
  if (stack_.empty()) Refuse("No window is open to run");
  const int handle = stack_.back();
  // The lists point straight into the tables, and each pointer travels with its table number, so
  // that an event can name the button or field as the caller knows it. They serve this run only.
  DialogWidgets widgets{&OpenWindow(handle), {}, {}};
  for (std::size_t number = 0; number < buttons_.size(); ++number) {
    if (buttons_[number] && buttons_[number]->window == handle) {
      widgets.buttons.emplace_back(static_cast<int>(number), &buttons_[number]->button);
    }
  }
  for (std::size_t number = 0; number < fields_.size(); ++number) {
    if (fields_[number] && fields_[number]->window == handle) {
      widgets.fields.emplace_back(static_cast<int>(number), &fields_[number]->field);
    }
  }
  // A named object, so that it lasts until the function returns and spans the whole run.
  const InPlace place(events_, KeyPlace::Dialog);
  event_ = RunDialog(events_, widgets, focus, ColourOf(Role::Focus, scheme_));
}

DialogEvent Toolkit::UiDialogEvent(int what) {
  const DialogEvent event = event_;
  // The copy above is what the caller gets, so clearing the stored event does not touch it.
  if (what == 0) event_ = {};
  return event;
}

int Toolkit::UiPickList(const std::vector<std::string>& entries) {
  return PickList(screen_, events_, scheme_, entries);
}

int Toolkit::UiAlertBox(AlertStyle style, std::string_view text, int row1, int column1, int row2,
                        int column2, std::string button1, std::string button2,
                        std::string button3) {
  return AlertBox(screen_, events_, scheme_, style, text, Rect{row1, column1, row2, column2},
                  {std::move(button1), std::move(button2), std::move(button3)});
}

}  // namespace veltrane::ui
