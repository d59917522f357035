// SPDX-License-Identifier: MIT
#include "platform/frontend/key_decoder.h"

#include <array>
#include <optional>
#include <string_view>
#include <utility>

#include "platform/text/code_page_437.h"

namespace veltrane::frontend {

namespace {

constexpr std::uint32_t kLineFeed = 10;
constexpr std::uint32_t kCarriageReturn = 13;
constexpr std::uint32_t kDeleteCharacter = 127;
// Codes below this are control characters and bypass the code page lookup.
constexpr std::uint32_t kFirstPrintable = 32;

// Alt with the top row of the PC keyboard: 1..9, 0, -, = give scan codes 120..131.
constexpr std::string_view kAltTopRow = "1234567890-=";
constexpr std::uint8_t kAltTopRowStart = 120;

// Keypad variants share the scan code of the main key, so the program cannot tell them apart. The
// array size must match the entries: a larger one would leave zero pairs, which key code 0 would
// match.
constexpr std::array<std::pair<std::uint32_t, std::uint8_t>, 15> kExtendedKeys = {{
    {curses_key::kUp, scan::kUp},
    {curses_key::kDown, scan::kDown},
    {curses_key::kLeft, scan::kLeft},
    {curses_key::kRight, scan::kRight},
    {curses_key::kHome, scan::kHome},
    {curses_key::kKeypadHome, scan::kHome},
    {curses_key::kEnd, scan::kEnd},
    {curses_key::kKeypadEnd, scan::kEnd},
    {curses_key::kPageUp, scan::kPageUp},
    {curses_key::kKeypadPageUp, scan::kPageUp},
    {curses_key::kPageDown, scan::kPageDown},
    {curses_key::kKeypadPageDown, scan::kPageDown},
    {curses_key::kInsert, scan::kInsert},
    {curses_key::kDelete, scan::kDelete},
    {curses_key::kBackTab, scan::kShiftTab},
}};

std::optional<Event> FunctionKey(std::uint32_t code) {
  if (code > curses_key::kF0 && code <= curses_key::kF0 + 10) {
    // F1 is kF0 + 1, hence the - 1: F10 gives 59 + 9 = 68. F11 and F12 do not continue that run
    // and are matched singly below; kF0 itself gives nothing.
    return Event::Extended(static_cast<std::uint8_t>(scan::kF1 + (code - curses_key::kF0 - 1)));
  }
  if (code == curses_key::kF0 + 11) return Event::Extended(scan::kF11);
  if (code == curses_key::kF0 + 12) return Event::Extended(scan::kF12);
  return std::nullopt;
}

std::optional<Event> KeyCode(std::uint32_t code) {
  // Enter and Backspace give characters, not scan codes, so they are settled before the table and
  // match what Character returns for them.
  if (code == curses_key::kEnter) return Event::Char(kEnter);
  if (code == curses_key::kBackspace) return Event::Char(kBackspace);
  for (const auto& [key, scan_code] : kExtendedKeys) {
    if (key == code) return Event::Extended(scan_code);
  }
  return FunctionKey(code);
}

std::optional<Event> Character(std::uint32_t code) {
  if (code == kLineFeed || code == kCarriageReturn) return Event::Char(kEnter);
  if (code == kDeleteCharacter || code == kBackspace) return Event::Char(kBackspace);
  // Control characters stay what the PC gives for Ctrl and a letter; 0 would read as an
  // extended key.
  if (code == 0) return std::nullopt;
  // Ctrl+C arrives as 3 and stays 3; Tab and Escape pass through here too. Line feed, carriage
  // return and backspace were taken above.
  if (code < kFirstPrintable) return Event::Char(static_cast<std::uint8_t>(code));
  const auto byte = text::Cp437Of(static_cast<char32_t>(code));
  if (!byte) return std::nullopt;
  return Event::Char(*byte);
}

std::optional<Event> Alt(std::uint32_t code) {
  // Keeps the narrowing to char exact: 0x141 would otherwise turn into 0x41 and pass for Alt+A.
  if (code >= 0x80) return std::nullopt;
  const char key = static_cast<char>(code);
  if (const std::uint8_t letter = scan::AltLetter(key); letter != 0) return Event::Extended(letter);
  const auto at = kAltTopRow.find(key);
  if (at == std::string_view::npos) return std::nullopt;
  // The position in kAltTopRow is the offset, so '0', at 9, gives 129.
  return Event::Extended(static_cast<std::uint8_t>(kAltTopRowStart + at));
}

// The flag decides how the number is read, as key codes and characters are separate numberings.
std::optional<Event> Single(std::uint32_t code, bool key_code) {
  return key_code ? KeyCode(code) : Character(code);
}

}  // namespace

std::vector<Event> DecodeKey(const TerminalInput& input) {
  std::vector<Event> events;
  if (input.after_escape) {
    // A key code after Escape is not looked up as Alt; it yields Escape and then the key.
    if (!input.key_code) {
      if (const auto alt = Alt(input.code)) return {*alt};
    }
    // With no Alt meaning the Escape counts as a key of its own, ahead of the second: Escape then
    // carriage return gives kEscape, kEnter.
    events.push_back(Event::Char(kEscape));
  }
  // An input that maps to nothing adds no event, so the result can be empty;
  // HeadlessFrontEnd::Type throws on that.
  if (const auto single = Single(input.code, input.key_code)) events.push_back(*single);
  return events;
}

}  // namespace veltrane::frontend
