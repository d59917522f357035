// SPDX-License-Identifier: MIT
#include "platform/frontend/event.h"

#include <cctype>
#include <string_view>

namespace veltrane::frontend {

namespace scan {

namespace {
// The PC keyboard's letter keys by row: Q..P from 16, A..L from 30, Z..M from 44.
constexpr std::string_view kTopRow = "QWERTYUIOP";
constexpr std::string_view kMiddleRow = "ASDFGHJKL";
constexpr std::string_view kBottomRow = "ZXCVBNM";
constexpr std::uint8_t kTopStart = 16;
constexpr std::uint8_t kMiddleStart = 30;
constexpr std::uint8_t kBottomStart = 44;
}  // namespace

// The rows hold capitals, so the letter is folded first; its position in a row is then the offset
// from that row's first code: 's' is at 1 in the middle row, giving 30 + 1 = 31.
std::uint8_t AltLetter(char letter) {
  // toupper is undefined for negative values, which a plain char above 0x7F can have; hence the
  // unsigned cast.
  const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
  for (auto [row, start] : {std::pair{kTopRow, kTopStart}, std::pair{kMiddleRow, kMiddleStart},
                            std::pair{kBottomRow, kBottomStart}}) {
    const auto at = row.find(upper);
    if (at != std::string_view::npos) return static_cast<std::uint8_t>(start + at);
  }
  return 0;
}

char LetterOfAlt(std::uint8_t scan_code) {
  for (auto [row, start] : {std::pair{kTopRow, kTopStart}, std::pair{kMiddleRow, kMiddleStart},
                            std::pair{kBottomRow, kBottomStart}}) {
    // The upper bound is exclusive: the top row covers 16..25, so 26..29 match no row and give 0.
    if (scan_code >= start && scan_code < start + row.size()) return row[scan_code - start];
  }
  return 0;
}

}  // namespace scan

std::string Event::KeyText() const {
  if (!IsKey()) return {};
  if (character != 0) return std::string(1, static_cast<char>(character));
  // The braces list two characters; a "\0" literal would end at its first byte. Up gives 0, 72.
  return std::string{'\0', static_cast<char>(scan)};
}

}  // namespace veltrane::frontend
