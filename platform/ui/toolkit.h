// SPDX-License-Identifier: MIT
// The widget toolkit the program runs on: the menu bar, modal windows with labels, boxes, rules,
// push buttons and edit fields, the dialog loop, the list chooser and the alert box. It draws into
// the screen model and reads its input (keys, mouse clicks) from an event source; every call that
// waits (a dialog run, a list, an alert) blocks inside the event source. The mouse pointer is the
// terminal's or the window system's own, drawn over the picture and not into it, so drawing has
// no pointer to hide first.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/screen/screen.h"
#include "platform/ui/alert_box.h"
#include "platform/ui/button.h"
#include "platform/ui/colours.h"
#include "platform/ui/dialog.h"
#include "platform/ui/edit_field.h"
#include "platform/ui/event_source.h"
#include "platform/ui/focus_ring.h"
#include "platform/ui/menu_bar.h"
#include "platform/ui/window.h"

namespace veltrane::ui {

inline constexpr int kLastWindow = 10;
inline constexpr int kLastButton = 50;
inline constexpr int kLastField = 50;

class Toolkit {
 public:
  Toolkit(screen::Screen& screen, EventSource& events);

  // The colours the toolkit picks itself (alerts, lists, focus, shadows) follow the monitor.
  void SetColourScheme(ColourScheme scheme);
  ColourScheme Scheme() const { return scheme_; }

  // Menu bar (menus 0-10, items 0-20, item 0 the title). Entries are defined, laid out, then
  // painted; UiMenuKey polls without waiting and UiMenuChoice fetches what it chose.
  void UiMenuReset();
  void UiMenuEntry(int menu, int item, MenuState state, std::string label, int access_position);
  void UiMenuEntryState(int menu, int item, MenuState state);
  void UiMenuColours(int normal_foreground, int normal_background, int highlight,
                     int disabled_foreground, int cursor_foreground, int cursor_background,
                     int cursor_highlight);
  void UiMenuLayout();
  void UiMenuPaint();
  std::string UiMenuKey();
  int UiMenuChoice(int what);

  // Windows 0-10, given by their interior; the last one opened is the one a dialog runs.
  // Destroying a window puts back what was under it and drops its buttons and fields; windows are
  // destroyed in the reverse order of their creation.
  void UiWindowsReset();
  void UiWindowCreate(int handle, int row1, int column1, int row2, int column2,
                      const WindowColours& colours);
  void UiWindowDestroy(int handle);
  // Part of the toolkit's face, one of its historic operations, though no dialog moves a cursor
  // now.
  void UiWindowCursor(int handle, int row, int column);
  void UiWindowText(int handle, int row, int column, std::string_view text, PrintMode mode);
  void UiWindowInnerBox(int handle, int row1, int column1, int row2, int column2);
  void UiWindowRule(int handle, int row);
  // Buttons 0-50 and edit fields 0-50 belong to an open window and are drawn at once.
  void UiButtonAdd(int button, int handle, int row, int column, std::string text,
                   ButtonState state);
  void UiFieldAdd(int field, int handle, int row, int column, int visible_width, int max_length,
                  std::string text);
  // Characters a defined field will not take; typing one there sounds the bell instead.
  void UiFieldRefuse(int field, std::string characters);
  // The field's text; "" for a field that is not defined.
  std::string UiFieldText(int field) const;
  // Runs the last window opened until one dialog event, with the focus given (a button or a field
  // of that window). The event waits for UiDialogEvent.
  void UiDialogRun(Focus focus);
  // 0 fetches the event of the last run and clears it (a second fetch gives None); any other
  // value reads it and leaves it.
  DialogEvent UiDialogEvent(int what);

  // The list chooser: position 1..n, or 0.
  int UiPickList(const std::vector<std::string>& entries);
  // The alert box over the interior rows row1-row2, columns column1-column2; button texts "" are
  // no buttons. Returns the chosen button's number, or on Escape that of a "CANCEL" button or 0.
  int UiAlertBox(AlertStyle style, std::string_view text, int row1, int column1, int row2,
                 int column2, std::string button1, std::string button2, std::string button3);

  // Whether the last window loop ended with Enter while the focus was in an edit field, which
  // stores nothing (the loop tells it), so that a command can say why nothing changed.
  bool EndedInField() const { return ended_in_field_; }
  void SetEndedInField(bool in_field) { ended_in_field_ = in_field; }

 private:
  struct PlacedButton {
    int window;
    Button button;
  };
  struct PlacedField {
    int window;
    EditField field;
  };

  Window& OpenWindow(int handle);

  screen::Screen& screen_;
  EventSource& events_;
  ColourScheme scheme_ = ColourScheme::Colour;
  MenuBar menu_;
  std::array<std::optional<Window>, kLastWindow + 1> windows_;
  std::vector<int> stack_;  // open windows, the last opened at the back
  std::array<std::optional<PlacedButton>, kLastButton + 1> buttons_;
  std::array<std::optional<PlacedField>, kLastField + 1> fields_;
  DialogEvent event_;
  bool ended_in_field_ = false;
};

}  // namespace veltrane::ui
