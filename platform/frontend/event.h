// SPDX-License-Identifier: MIT
// Input events as the program reads them: PC keyboard codes (a character, or character 0 and a scan
// code for an extended key) and mouse clicks at a text cell.
#pragma once

#include <cstdint>
#include <string>

namespace veltrane::frontend {

// Scan codes of the extended keys the program and the toolkit use (the second byte after 0).
namespace scan {
inline constexpr std::uint8_t kShiftTab = 15;
inline constexpr std::uint8_t kF1 = 59;
inline constexpr std::uint8_t kF2 = 60;
inline constexpr std::uint8_t kF9 = 67;
inline constexpr std::uint8_t kF10 = 68;
inline constexpr std::uint8_t kHome = 71;
inline constexpr std::uint8_t kUp = 72;
inline constexpr std::uint8_t kPageUp = 73;
inline constexpr std::uint8_t kLeft = 75;
inline constexpr std::uint8_t kRight = 77;
inline constexpr std::uint8_t kEnd = 79;
inline constexpr std::uint8_t kDown = 80;
inline constexpr std::uint8_t kPageDown = 81;
inline constexpr std::uint8_t kInsert = 82;
inline constexpr std::uint8_t kDelete = 83;
inline constexpr std::uint8_t kF11 = 133;
inline constexpr std::uint8_t kF12 = 134;
// Alt+letter: the scan code of the letter's key. Returns 0 for a non-letter.
std::uint8_t AltLetter(char letter);
// The letter of an Alt scan code, or 0.
char LetterOfAlt(std::uint8_t scan_code);
}  // namespace scan

// Characters with a meaning of their own.
inline constexpr std::uint8_t kBackspace = 8;
inline constexpr std::uint8_t kTab = 9;
inline constexpr std::uint8_t kEnter = 13;
inline constexpr std::uint8_t kEscape = 27;
inline constexpr std::uint8_t kSpace = 32;

struct Event {
  enum class Kind { Key, Click };
  Kind kind = Kind::Key;
  // Key: `character` is the code page 437 byte, or 0 for an extended key with `scan` set.
  std::uint8_t character = 0;
  std::uint8_t scan = 0;
  // Click: the 1-based text cell that was clicked (left button).
  int row = 0;
  int column = 0;

  static Event Char(std::uint8_t c) { return {Kind::Key, c, 0, 0, 0}; }
  static Event Extended(std::uint8_t scan_code) { return {Kind::Key, 0, scan_code, 0, 0}; }
  static Event ClickAt(int r, int c) { return {Kind::Click, 0, 0, r, c}; }

  bool IsKey() const { return kind == Kind::Key; }
  bool IsChar(std::uint8_t c) const { return IsKey() && character == c && c != 0; }
  bool IsExtended(std::uint8_t scan_code) const {
    return IsKey() && character == 0 && scan == scan_code;
  }
  // What a read without waiting gives the program: one character, or "\0" and the scan code.
  std::string KeyText() const;

  bool operator==(const Event&) const = default;
};

}  // namespace veltrane::frontend
