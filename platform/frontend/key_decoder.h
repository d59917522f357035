// SPDX-License-Identifier: MIT
// Turns what a terminal library reads (a character, or a key code) into the program's keyboard
// events. Pure: the terminal front-end feeds it from ncurses, tests feed it a table.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/frontend/event.h"

namespace veltrane::frontend {

// The ncurses key codes the decoder knows, by their values there (the terminal front-end checks at
// compile time that they match, so this file needs no curses header).
namespace curses_key {
inline constexpr std::uint32_t kDown = 0402;
inline constexpr std::uint32_t kUp = 0403;
inline constexpr std::uint32_t kLeft = 0404;
inline constexpr std::uint32_t kRight = 0405;
inline constexpr std::uint32_t kHome = 0406;
inline constexpr std::uint32_t kBackspace = 0407;
inline constexpr std::uint32_t kF0 = 0410;  // function key n is kF0 + n
inline constexpr std::uint32_t kDelete = 0512;
inline constexpr std::uint32_t kInsert = 0513;
inline constexpr std::uint32_t kPageDown = 0522;
inline constexpr std::uint32_t kPageUp = 0523;
inline constexpr std::uint32_t kEnter = 0527;
// The keypad's corners with Num Lock off.
inline constexpr std::uint32_t kKeypadHome = 0534;
inline constexpr std::uint32_t kKeypadPageUp = 0535;
inline constexpr std::uint32_t kKeypadEnd = 0537;
inline constexpr std::uint32_t kKeypadPageDown = 0540;
inline constexpr std::uint32_t kBackTab = 0541;
inline constexpr std::uint32_t kEnd = 0550;
}  // namespace curses_key

struct TerminalInput {
  std::uint32_t code = 0;     // a Unicode character, or a key code when `key_code` is set
  bool key_code = false;      // ncurses said KEY_CODE_YES
  bool after_escape = false;  // an Escape came just before it in the same read
};

// The events one input stands for: none (a key the PC keyboard has no code for, a character
// outside code page 437), one, or two when an Escape was followed by a key that makes no Alt
// combination (Escape, then that key). An Escape followed by a letter is Alt and that letter; by a
// digit, "-" or "=", Alt and that key of the top row.
std::vector<Event> DecodeKey(const TerminalInput& input);

}  // namespace veltrane::frontend
