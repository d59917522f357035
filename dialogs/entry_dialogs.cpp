// SPDX-License-Identifier: MIT
#include "dialogs/entry_dialogs.h"

#include "platform/format/text_to_number.h"
#include "platform/ui/window_loop.h"

namespace veltrane::dialogs {

namespace {

// Asks the operator for one value in a small window and checks file names typed there. EnterNumber
// goes through EnterText, which opens the window, runs the focus loop, reads the field and
// destroys the window. SplitFileSpec works on text already entered and uses the same window number
// for its clean-up.
constexpr int kWindow = 1;
constexpr int kField = 1;
constexpr int kCancelButton = 2;
const ui::WindowColours kEntryColours{{0, 7}, {0, 7}, 15};

void OpenEntryWindow(ui::Toolkit& ui, std::string_view prompt) {
  ui.UiWindowCreate(kWindow, 8, 20, 13, 70, kEntryColours);
  ui.UiWindowText(kWindow, 2, 2, prompt, ui::PrintMode::Wrap);
  ui.UiWindowInnerBox(kWindow, 1, 24, 3, 48);
  ui.UiFieldAdd(kField, kWindow, 2, 25, 23, 22, "");
  ui.UiWindowRule(kWindow, 5);
  ui.UiButtonAdd(ui::kOkButton, kWindow, 6, 13, "OK", ui::ButtonState::Default);
  ui.UiButtonAdd(kCancelButton, kWindow, 6, 31, "Cancel", ui::ButtonState::Normal);
}

}  // namespace

bool EnterText(ui::Toolkit& ui, std::string_view prompt, std::string& result) {
  OpenEntryWindow(ui, prompt);
  ui::FocusRing ring({ui::Focus::OnField(kField), ui::Focus::OnButton(ui::kOkButton),
                      ui::Focus::OnButton(kCancelButton)},
                     ui::Focus::OnField(kField));
  const auto outcome = ui::RunWindowLoop(ui, ring);
  const bool confirmed = outcome && outcome->IsButton(ui::kOkButton);
  // The field is read before its window is destroyed; without "OK", the caller's text stays as it
  // was.
  if (confirmed) result = ui.UiFieldText(kField);
  ui.UiWindowDestroy(kWindow);
  return confirmed;
}

std::optional<float> EnterNumber(ui::Toolkit& ui, std::string_view prompt) {
  std::string reply;
  if (!EnterText(ui, prompt, reply)) return std::nullopt;
  return format::TextToNumber(reply);
}

void SplitFileSpec(ui::Toolkit& ui, std::string_view spec, std::string& base, std::string& ext) {
  const auto point = spec.find('.');
  // Without a point, the count is npos and the whole text becomes the base. "A.B.C" gives "A" and
  // "B.C", which passes as three characters.
  base = std::string(spec.substr(0, point));
  ext = point == std::string_view::npos ? std::string() : std::string(spec.substr(point + 1));
  if (!spec.empty() && base.size() <= 8 && ext.size() <= 3) return;
  ui.UiWindowDestroy(kWindow);
  ui.UiAlertBox(ui::AlertStyle::Centred, "You didn't enter a valid file specification.", 10, 15, 12,
                62, "OK", "", "");
  // The empty base tells the caller of the refusal; ext keeps what was split off.
  base.clear();
}

}  // namespace veltrane::dialogs
