// SPDX-License-Identifier: MIT
// SDL key presses and typed text to PC key codes.
#include "platform/frontend/window/window_keys.h"

#include <array>
#include <utility>

#include "platform/text/code_page_437.h"

namespace veltrane::frontend::window {

namespace {

using frontend::Event;

// Keys whose PC code is an ordinary character.
constexpr std::array<std::pair<SDL_Keycode, std::uint8_t>, 5> kCharacterKeys = {{
    {SDLK_ESCAPE, frontend::kEscape},
    {SDLK_RETURN, frontend::kEnter},
    {SDLK_KP_ENTER, frontend::kEnter},
    {SDLK_TAB, frontend::kTab},
    {SDLK_BACKSPACE, frontend::kBackspace},
}};

// Keys whose PC code is 0 and a scan code.
constexpr std::array<std::pair<SDL_Keycode, std::uint8_t>, 22> kExtendedKeys = {{
    {SDLK_UP, frontend::scan::kUp},         {SDLK_DOWN, frontend::scan::kDown},
    {SDLK_LEFT, frontend::scan::kLeft},     {SDLK_RIGHT, frontend::scan::kRight},
    {SDLK_HOME, frontend::scan::kHome},     {SDLK_END, frontend::scan::kEnd},
    {SDLK_PAGEUP, frontend::scan::kPageUp}, {SDLK_PAGEDOWN, frontend::scan::kPageDown},
    {SDLK_INSERT, frontend::scan::kInsert}, {SDLK_DELETE, frontend::scan::kDelete},
    {SDLK_F1, frontend::scan::kF1},         {SDLK_F2, frontend::scan::kF1 + 1},
    {SDLK_F3, frontend::scan::kF1 + 2},     {SDLK_F4, frontend::scan::kF1 + 3},
    {SDLK_F5, frontend::scan::kF1 + 4},     {SDLK_F6, frontend::scan::kF1 + 5},
    {SDLK_F7, frontend::scan::kF1 + 6},     {SDLK_F8, frontend::scan::kF1 + 7},
    {SDLK_F9, frontend::scan::kF9},         {SDLK_F10, frontend::scan::kF10},
    {SDLK_F11, frontend::scan::kF11},       {SDLK_F12, frontend::scan::kF12},
}};

// AltGr (the mode key) types characters on many layouts; it is not Alt.
bool AltHeld(Uint16 modifiers) {
  return (modifiers & KMOD_ALT) != 0 && (modifiers & KMOD_MODE) == 0;
}
bool CtrlHeld(Uint16 modifiers) {
  return (modifiers & KMOD_CTRL) != 0 && (modifiers & KMOD_MODE) == 0;
}

bool IsLetter(SDL_Keycode key) { return key >= SDLK_a && key <= SDLK_z; }

std::optional<Event> NamedKey(SDL_Keycode key, Uint16 modifiers) {
  if (key == SDLK_TAB && (modifiers & KMOD_SHIFT) != 0)
    return Event::Extended(frontend::scan::kShiftTab);
  for (const auto& [named, character] : kCharacterKeys) {
    if (named == key) return Event::Char(character);
  }
  for (const auto& [named, scan_code] : kExtendedKeys) {
    if (named == key) return Event::Extended(scan_code);
  }
  return std::nullopt;
}

// The length of a UTF-8 sequence from its lead byte; 0 for a byte that cannot lead one.
int SequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead & 0xE0) == 0xC0) return 2;
  if ((lead & 0xF0) == 0xE0) return 3;
  if ((lead & 0xF8) == 0xF0) return 4;
  return 0;
}

}  // namespace

std::optional<Event> EventOfKey(SDL_Keycode key, Uint16 modifiers) {
  if (const std::optional<Event> named = NamedKey(key, modifiers)) return named;
  if (!IsLetter(key)) return std::nullopt;
  const char letter = static_cast<char>(key);
  if (AltHeld(modifiers)) return Event::Extended(frontend::scan::AltLetter(letter));
  // Ctrl+A is character 1, as on the PC.
  if (CtrlHeld(modifiers)) return Event::Char(static_cast<std::uint8_t>(letter - 'a' + 1));
  return std::nullopt;
}

bool SwallowsText(Uint16 modifiers) { return AltHeld(modifiers) || CtrlHeld(modifiers); }

std::vector<Event> EventsOfText(std::string_view utf8) {
  std::vector<Event> events;
  for (std::size_t at = 0; at < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[at]);
    const int length = SequenceLength(lead);
    if (length == 0 || at + static_cast<std::size_t>(length) > utf8.size()) break;
    char32_t point = length == 1 ? lead : lead & (0x7Fu >> length);
    for (int next = 1; next < length; ++next) {
      point = (point << 6) |
              (static_cast<unsigned char>(utf8[at + static_cast<std::size_t>(next)]) & 0x3Fu);
    }
    at += static_cast<std::size_t>(length);
    // Text input never carries control characters; a typed byte 0 would read as an extended key.
    const std::optional<std::uint8_t> byte = point < 0x20 ? std::nullopt : text::Cp437Of(point);
    if (byte && *byte != 0) events.push_back(Event::Char(*byte));
  }
  return events;
}

}  // namespace veltrane::frontend::window
