// SPDX-License-Identifier: MIT
#include "platform/ui/window_loop.h"

namespace veltrane::ui {

// Runs the toolkit's dialog again and again with the ring's current focus, and turns each fetched
// event into a focus change or the end of the window.
std::optional<Focus> RunWindowLoop(Toolkit& ui, FocusRing& ring) {
  using Kind = DialogEventKind;
  // Cleared first, so that an earlier window's end in a field is not reported for this one.
  ui.SetEndedInField(false);
  for (;;) {
    ui.UiDialogRun(ring.Current());
    const DialogEvent event = ui.UiDialogEvent(0);
    switch (event.kind) {
      case Kind::Enter:
        ui.SetEndedInField(ring.Current().kind == Focus::Kind::Field);
        return ring.Current();
      case Kind::ButtonClick:
        return Focus::OnButton(event.number);
      case Kind::Space:
        if (ring.Current().IsButton(kOkButton)) return ring.Current();
        break;
      case Kind::Tab:
      case Kind::ShiftTab:
        ring.Next();
        break;
      case Kind::FieldClick:
        ring.MoveTo(Focus::OnField(1));
        break;
      case Kind::Escape:
        return std::nullopt;
      case Kind::None:
        break;
    }
  }
}

}  // namespace veltrane::ui
