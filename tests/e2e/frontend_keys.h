// SPDX-License-Identifier: MIT
// The keys an operator presses, as events.
#pragma once

#include "platform/frontend/event.h"

namespace veltrane::testing::keys {

// Builds the events that tests queue as key presses. Keys with a character code go through
// Event::Char; keys without one, such as Shift+Tab, F9, Down and Alt with a letter, go through
// Event::Extended with a scan code.
inline frontend::Event Enter() { return frontend::Event::Char(frontend::kEnter); }
inline frontend::Event Escape() { return frontend::Event::Char(frontend::kEscape); }
inline frontend::Event Tab() { return frontend::Event::Char(frontend::kTab); }
inline frontend::Event ShiftTab() { return frontend::Event::Extended(frontend::scan::kShiftTab); }
inline frontend::Event Space() { return frontend::Event::Char(frontend::kSpace); }
inline frontend::Event F9() { return frontend::Event::Extended(frontend::scan::kF9); }
inline frontend::Event F10() { return frontend::Event::Extended(frontend::scan::kF10); }
inline frontend::Event Down() { return frontend::Event::Extended(frontend::scan::kDown); }
inline frontend::Event Alt(char letter) {
  return frontend::Event::Extended(frontend::scan::AltLetter(letter));
}
// The cast turns a char that is negative where char is signed into its byte value: -1 becomes 255.
inline frontend::Event Char(char c) { return frontend::Event::Char(static_cast<std::uint8_t>(c)); }

}  // namespace veltrane::testing::keys
