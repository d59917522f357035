// SPDX-License-Identifier: MIT
// What each key read from a terminal becomes for the program.
#include "platform/frontend/key_decoder.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/frontend/event_printer.h"

namespace veltrane::frontend {
namespace {

// One row of the table: a name for failure messages, what the terminal sent, and the events the
// program must get from it.
struct KeyCase {
  const char* name;
  // The value, then whether it is a curses key code rather than a character, then whether an
  // Escape came just before it, which is how terminals send Alt.
  TerminalInput input;
  // Empty when the key is dropped; two events when the Escape before a key counts as a key of its
  // own.
  std::vector<Event> expected;
};

// The key-code flag matters because curses key codes share their number range with Unicode
// characters. Characters go through code page 437, so U+00B7 becomes 250, and those it lacks are
// dropped. NUL is dropped too, since a character of 0 marks an extended key.
TEST(KeyDecoder, TurnsTerminalKeysIntoPcKeys) {
  namespace key = curses_key;
  // With the Escape flag set, letters, "1" and "=" become Alt keys, and upper and lower case
  // letters share one code per key. A key with no Alt code here, such as a comma or F9, gives
  // Escape followed by the key's usual event. If that key has no event either, as with the euro
  // sign, Escape still arrives alone, so the user's Escape is not lost.
  const KeyCase cases[] = {
      {"Escape alone", {27, false, false}, {Event::Char(kEscape)}},
      {"Enter as line feed", {10, false, false}, {Event::Char(kEnter)}},
      {"Enter as carriage return", {13, false, false}, {Event::Char(kEnter)}},
      {"keypad Enter", {key::kEnter, true, false}, {Event::Char(kEnter)}},
      {"Tab", {9, false, false}, {Event::Char(kTab)}},
      {"Shift+Tab", {key::kBackTab, true, false}, {Event::Extended(scan::kShiftTab)}},
      {"Backspace key", {key::kBackspace, true, false}, {Event::Char(kBackspace)}},
      {"Backspace as DEL", {127, false, false}, {Event::Char(kBackspace)}},
      {"Backspace as Ctrl+H", {8, false, false}, {Event::Char(kBackspace)}},
      {"Delete", {key::kDelete, true, false}, {Event::Extended(scan::kDelete)}},
      {"Insert", {key::kInsert, true, false}, {Event::Extended(scan::kInsert)}},
      {"Up", {key::kUp, true, false}, {Event::Extended(scan::kUp)}},
      {"Down", {key::kDown, true, false}, {Event::Extended(scan::kDown)}},
      {"Left", {key::kLeft, true, false}, {Event::Extended(scan::kLeft)}},
      {"Right", {key::kRight, true, false}, {Event::Extended(scan::kRight)}},
      {"Home", {key::kHome, true, false}, {Event::Extended(scan::kHome)}},
      {"keypad Home", {key::kKeypadHome, true, false}, {Event::Extended(scan::kHome)}},
      {"End", {key::kEnd, true, false}, {Event::Extended(scan::kEnd)}},
      {"keypad End", {key::kKeypadEnd, true, false}, {Event::Extended(scan::kEnd)}},
      {"Page Up", {key::kPageUp, true, false}, {Event::Extended(scan::kPageUp)}},
      {"keypad Page Up", {key::kKeypadPageUp, true, false}, {Event::Extended(scan::kPageUp)}},
      {"Page Down", {key::kPageDown, true, false}, {Event::Extended(scan::kPageDown)}},
      {"keypad Page Down", {key::kKeypadPageDown, true, false}, {Event::Extended(scan::kPageDown)}},
      {"F1", {key::kF0 + 1, true, false}, {Event::Extended(scan::kF1)}},
      {"F9", {key::kF0 + 9, true, false}, {Event::Extended(scan::kF9)}},
      {"F10", {key::kF0 + 10, true, false}, {Event::Extended(scan::kF10)}},
      {"F11", {key::kF0 + 11, true, false}, {Event::Extended(scan::kF11)}},
      {"F12", {key::kF0 + 12, true, false}, {Event::Extended(scan::kF12)}},
      {"shifted F1 has no PC code here", {key::kF0 + 13, true, false}, {}},
      {"an unknown key code", {0777, true, false}, {}},
      {"letter", {'a', false, false}, {Event::Char('a')}},
      {"space", {' ', false, false}, {Event::Char(kSpace)}},
      {"Ctrl+A stays 1", {1, false, false}, {Event::Char(1)}},
      {"NUL would read as an extended key", {0, false, false}, {}},
      {"middle dot", {U'\u00B7', false, false}, {Event::Char(250)}},
      {"e acute", {U'\u00E9', false, false}, {Event::Char(0x82)}},
      {"box drawing", {U'\u2550', false, false}, {Event::Char(205)}},
      {"outside code page 437", {U'\u20AC', false, false}, {}},
      {"Alt+F", {'f', false, true}, {Event::Extended(scan::AltLetter('F'))}},
      {"Alt+Shift+W", {'W', false, true}, {Event::Extended(scan::AltLetter('W'))}},
      {"Alt+1", {'1', false, true}, {Event::Extended(120)}},
      {"Alt+=", {'=', false, true}, {Event::Extended(131)}},
      {"Escape twice", {27, false, true}, {Event::Char(kEscape), Event::Char(kEscape)}},
      {"Escape then Enter", {13, false, true}, {Event::Char(kEscape), Event::Char(kEnter)}},
      {"Escape then a comma", {',', false, true}, {Event::Char(kEscape), Event::Char(',')}},
      {"Escape then F9",
       {key::kF0 + 9, true, true},
       {Event::Char(kEscape), Event::Extended(scan::kF9)}},
      {"Escape then an unmapped character", {U'\u20AC', false, true}, {Event::Char(kEscape)}},
  };
  for (const KeyCase& test : cases) {
    // Names the row in a failure message; as the check below does not stop the test, one run
    // reports every row that fails.
    SCOPED_TRACE(test.name);
    // Whole lists are compared, so a missing event, an extra one or a wrong order fails as well as
    // a wrong code.
    EXPECT_EQ(DecodeKey(test.input), test.expected);
  }
}

}  // namespace
}  // namespace veltrane::frontend
