// SPDX-License-Identifier: MIT
// What each key pressed and each text typed in the window becomes for the program.
#include "platform/frontend/window/window_keys.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "platform/frontend/event_printer.h"

namespace veltrane::frontend::window {
namespace {

using frontend::Event;
namespace scan = frontend::scan;

// Table-driven checks of the translation from SDL key codes, modifier masks and UTF-8 text to the
// program's events. A key press goes through EventOfKey, which gives one event or nothing; a key
// that types a character gives nothing, because its text comes separately and goes through
// EventsOfText. SwallowsText links the two paths: it must hold for the modifiers under which the
// key press has already become an event, or one keystroke would arrive twice.
struct KeyCase {
  const char* name;
  SDL_Keycode key;
  Uint16 modifiers;
  std::optional<Event> expected;
};

TEST(WindowKeys, TurnsKeyPressesIntoPcKeys) {
  // The extended numbers run on from F1 to F10, so F9 is 59 + 8 = 67, but F11 and F12 jump to 133
  // and 134 and need a case of their own. Shift added to Alt changes nothing: Alt+Shift+Q gives
  // the same event as Alt+Q would.
  const KeyCase cases[] = {
      {"Escape", SDLK_ESCAPE, KMOD_NONE, Event::Char(frontend::kEscape)},
      {"Return", SDLK_RETURN, KMOD_NONE, Event::Char(frontend::kEnter)},
      {"keypad Enter", SDLK_KP_ENTER, KMOD_NONE, Event::Char(frontend::kEnter)},
      {"Tab", SDLK_TAB, KMOD_NONE, Event::Char(frontend::kTab)},
      {"Shift+Tab", SDLK_TAB, KMOD_LSHIFT, Event::Extended(scan::kShiftTab)},
      {"Backspace", SDLK_BACKSPACE, KMOD_NONE, Event::Char(frontend::kBackspace)},
      {"Delete", SDLK_DELETE, KMOD_NONE, Event::Extended(scan::kDelete)},
      {"Insert", SDLK_INSERT, KMOD_NONE, Event::Extended(scan::kInsert)},
      {"Up", SDLK_UP, KMOD_NONE, Event::Extended(scan::kUp)},
      {"Down", SDLK_DOWN, KMOD_NONE, Event::Extended(scan::kDown)},
      {"Left", SDLK_LEFT, KMOD_NONE, Event::Extended(scan::kLeft)},
      {"Right", SDLK_RIGHT, KMOD_NONE, Event::Extended(scan::kRight)},
      {"Home", SDLK_HOME, KMOD_NONE, Event::Extended(scan::kHome)},
      {"End", SDLK_END, KMOD_NONE, Event::Extended(scan::kEnd)},
      {"Page Up", SDLK_PAGEUP, KMOD_NONE, Event::Extended(scan::kPageUp)},
      {"Page Down", SDLK_PAGEDOWN, KMOD_NONE, Event::Extended(scan::kPageDown)},
      {"F1", SDLK_F1, KMOD_NONE, Event::Extended(59)},
      {"F5", SDLK_F5, KMOD_NONE, Event::Extended(63)},
      {"F9", SDLK_F9, KMOD_NONE, Event::Extended(67)},
      {"F10", SDLK_F10, KMOD_NONE, Event::Extended(68)},
      {"F11", SDLK_F11, KMOD_NONE, Event::Extended(133)},
      {"F12", SDLK_F12, KMOD_NONE, Event::Extended(134)},
      {"Alt+F", SDLK_f, KMOD_LALT, Event::Extended(scan::AltLetter('f'))},
      {"right Alt+W", SDLK_w, KMOD_RALT, Event::Extended(scan::AltLetter('w'))},
      {"Alt+Shift+Q", SDLK_q, KMOD_LALT | KMOD_LSHIFT, Event::Extended(scan::AltLetter('q'))},
      {"Ctrl+C", SDLK_c, KMOD_LCTRL, Event::Char(3)},
      {"AltGr+Q types its character", SDLK_q, KMOD_RALT | KMOD_MODE, std::nullopt},
      {"a letter types text", SDLK_a, KMOD_NONE, std::nullopt},
      {"Shift+letter types text", SDLK_a, KMOD_LSHIFT, std::nullopt},
      {"a digit types text", SDLK_5, KMOD_NONE, std::nullopt},
      {"Shift alone", SDLK_LSHIFT, KMOD_LSHIFT, std::nullopt},
  };
  for (const KeyCase& test : cases) {
    SCOPED_TRACE(test.name);
    EXPECT_EQ(EventOfKey(test.key, test.modifiers), test.expected);
  }
}

TEST(WindowKeys, DropsTheTextOfKeysTakenWithAltOrCtrl) {
  EXPECT_TRUE(SwallowsText(KMOD_LALT));
  EXPECT_TRUE(SwallowsText(KMOD_RCTRL));
  EXPECT_FALSE(SwallowsText(KMOD_LSHIFT));
  // AltGr sets the right Alt bit together with KMOD_MODE. A check of the Alt bits alone would drop
  // the characters typed with AltGr; this has to agree with the AltGr+Q row above, where the key
  // press gives no event.
  EXPECT_FALSE(SwallowsText(KMOD_RALT | KMOD_MODE));
}

struct TextCase {
  const char* name;
  const char* utf8;
  // One event for each character kept, in typing order, not one for each byte: the two bytes C3 A9
  // are U+00E9 and become the single code 0x82.
  std::vector<Event> expected;
};

TEST(WindowKeys, TurnsTypedTextIntoCodePage437) {
  // The three-byte case E2 96 88 is U+2588, the full block, code 0xDB. A character without a code
  // is skipped and the rest still arrives, while a lead byte cut off by the end of the string
  // yields nothing after the z.
  const TextCase cases[] = {
      {"ASCII", "a1 ", {Event::Char('a'), Event::Char('1'), Event::Char(' ')}},
      {"accented letters", "\xC3\xA9\xC3\xB1", {Event::Char(0x82), Event::Char(0xA4)}},
      {"three-byte symbol", "\xE2\x96\x88", {Event::Char(0xDB)}},
      {"degree and micro", "\xC2\xB0\xC2\xB5", {Event::Char(0xF8), Event::Char(0xE6)}},
      {"a character 437 lacks is dropped",
       "x\xE2\x82\xAC"
       "y",
       {Event::Char('x'), Event::Char('y')}},
      {"a broken sequence ends the text", "z\xC3", {Event::Char('z')}},
      {"nothing", "", {}},
  };
  for (const TextCase& test : cases) {
    SCOPED_TRACE(test.name);
    EXPECT_EQ(EventsOfText(test.utf8), test.expected);
  }
}

}  // namespace
}  // namespace veltrane::frontend::window
