// SPDX-License-Identifier: MIT
// The window's keys as the program reads them: SDL key presses and typed text turned into PC key
// codes. Pure functions, so that the whole table is tested without a window.
#pragma once

#include <SDL_keycode.h>

#include <optional>
#include <string_view>
#include <vector>

#include "platform/frontend/event.h"

namespace veltrane::frontend::window {

// The event of a key press with `modifiers` (SDL_Keymod bits) held: the keys that type no text
// (Escape, Enter, Tab, Backspace, the cursor keys, F1-F12), Alt+letter and Ctrl+letter. Keys that
// type text give nothing here: their character comes as text input (EventsOfText).
std::optional<frontend::Event> EventOfKey(SDL_Keycode key, Uint16 modifiers);

// Whether the text input that follows a key press belongs to a key EventOfKey has already taken
// (Alt+A types "a" on some systems), so that it is dropped.
bool SwallowsText(Uint16 modifiers);

// Typed text (UTF-8) as one character event for each code point code page 437 has; the others
// are dropped, as the PC's keyboard could not type them.
std::vector<frontend::Event> EventsOfText(std::string_view utf8);

}  // namespace veltrane::frontend::window
