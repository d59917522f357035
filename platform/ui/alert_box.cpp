// SPDX-License-Identifier: MIT
// Layout and the little loop of the alert box.
#include "platform/ui/alert_box.h"

#include <algorithm>
#include <vector>

#include "platform/ui/button.h"
#include "platform/ui/dialog.h"
#include "platform/ui/focus_ring.h"
#include "platform/ui/window.h"

namespace veltrane::ui {

namespace {

// Shows a box of text with up to three buttons and returns the number of the one chosen. AlertBox
// draws the window, text and rule, has PlaceButtons lay out the buttons on the last row, then
// hands them to RunAlert, which loops over dialog events until one of them ends the box. Buttons
// keep their place in the caller's array as their number, from 1, even when an earlier one is
// empty.
constexpr std::string_view kCancelText = "CANCEL";

// Splits at each '|'. "A||B" gives an empty middle line, but a bar at the very end adds none. The
// views point into `text`, which must outlive them.
std::vector<std::string_view> LinesOf(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const auto bar = text.find('|');
    lines.push_back(text.substr(0, bar));
    text = bar == std::string_view::npos ? std::string_view{} : text.substr(bar + 1);
  }
  return lines;
}

void PrintLines(Window& window, AlertStyle style, std::string_view text, int rows) {
  const int width = window.Interior().Width();
  int row = 1;
  for (const std::string_view line : LinesOf(text)) {
    if (row > rows) return;
    // A line of 5 in a width of 20 starts at column 8; one wider than the window starts at column
    // 1 and is clipped.
    const int centred = std::max(1, (width - static_cast<int>(line.size())) / 2 + 1);
    window.Text(row++, style == AlertStyle::Centred ? centred : 2, line, PrintMode::Clip);
  }
}

// Present buttons share the last row in equal slots, each centred in its own.
std::vector<std::pair<int, Button>> PlaceButtons(const Window& window, const AlertButtons& texts) {
  std::vector<int> present;
  for (int number = 1; number <= 3; ++number) {
    if (!texts[static_cast<std::size_t>(number - 1)].empty()) present.push_back(number);
  }
  std::vector<std::pair<int, Button>> buttons;
  if (present.empty()) return buttons;
  // With a width of 40 and two buttons each slot is 20, so a second button 8 wide starts at column
  // 20 + 6 + 1 = 27.
  const int slot = window.Interior().Width() / static_cast<int>(present.size());
  for (std::size_t i = 0; i < present.size(); ++i) {
    const std::string& text = texts[static_cast<std::size_t>(present[i] - 1)];
    const int column =
        static_cast<int>(i) * slot + std::max(0, (slot - Button::WidthOf(text)) / 2) + 1;
    const auto state = i == 0 ? ButtonState::Default : ButtonState::Normal;
    buttons.emplace_back(present[i], Button(window.Interior().Height(), column, text, state));
  }
  return buttons;
}

// Escape counts as the button whose text is exactly CANCEL, or gives 0 when there is none.
int EscapeResult(const AlertButtons& texts) {
  const auto cancel = std::find(texts.begin(), texts.end(), kCancelText);
  return cancel == texts.end() ? 0 : static_cast<int>(cancel - texts.begin()) + 1;
}

int RunAlert(EventSource& events, const DialogWidgets& widgets, const AlertButtons& texts,
             Colour focus_colour) {
  std::vector<Focus> order;
  for (const auto& [number, button] : widgets.buttons) order.push_back(Focus::OnButton(number));
  if (order.empty()) order.push_back(Focus{});
  // Focus starts on the first button present, the same one PlaceButtons draws as the default.
  FocusRing ring(order, order.front());
  for (;;) {
    const DialogEvent event = RunDialog(events, widgets, ring.Current(), focus_colour);
    switch (event.kind) {
      case DialogEventKind::Enter:
      case DialogEventKind::Space:
        return ring.Current().number;
      case DialogEventKind::ButtonClick:
        return event.number;
      case DialogEventKind::Escape:
        return EscapeResult(texts);
      case DialogEventKind::Tab:
        ring.Next();
        break;
      case DialogEventKind::ShiftTab:
        ring.Previous();
        break;
      default:
        break;
    }
  }
}

}  // namespace

int AlertBox(screen::Screen& screen, EventSource& events, ColourScheme scheme, AlertStyle style,
             std::string_view text, Rect interior, const AlertButtons& buttons) {
  Window window(screen, interior, OwnWindowColours(scheme), ColourOf(Role::Shadow, scheme));
  const int height = interior.Height();
  const bool ruled = height >= 3;
  // From a height of 3, the last two rows go to the rule and the buttons; below that there is no
  // rule and only the button row is kept back.
  PrintLines(window, style, text, height - (ruled ? 2 : 1));
  if (ruled) window.Rule(height - 1);
  const auto placed = PlaceButtons(window, buttons);
  DialogWidgets widgets{&window, {}, {}};
  // The widgets hold pointers into `placed`, so it must stay alive and unchanged until RunAlert
  // returns.
  for (const auto& [number, button] : placed) widgets.buttons.emplace_back(number, &button);
  const InPlace place(events, KeyPlace::Alert);
  return RunAlert(events, widgets, buttons, ColourOf(Role::Focus, scheme));
}

std::vector<std::string> WrapAlertText(std::string_view text, std::size_t width) {
  std::vector<std::string> lines;
  while (!text.empty()) {
    std::size_t cut = std::min(text.size(), width);
    if (cut < text.size()) {
      // Breaks at the last blank that fits, unless it lies in the first half, where the line would
      // be too short; then the word is cut at the width. At width 8, "hello world" breaks at 5
      // into "hello" and "world".
      const std::size_t blank = text.rfind(' ', cut);
      if (blank != std::string_view::npos && blank > width / 2) cut = blank;
    }
    lines.emplace_back(text.substr(0, cut));
    text.remove_prefix(cut);
    if (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  }
  return lines;
}

}  // namespace veltrane::ui
