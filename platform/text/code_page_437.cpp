// SPDX-License-Identifier: MIT
// The code page 437 glyph table and the UTF-8 forms of screen text.
#include "platform/text/code_page_437.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace veltrane::text {
namespace {

// Glyphs of the bytes outside printable ASCII: 0x00..0x1F, then 0x7F..0xFF.
constexpr std::array<char32_t, 32> kLow = {
    U' ', U'☺', U'☻', U'♥', U'♦', U'♣', U'♠', U'•', U'◘', U'○', U'◙', U'♂', U'♀', U'♪', U'♫', U'☼',
    U'►', U'◄', U'↕', U'‼', U'¶', U'§', U'▬', U'↨', U'↑', U'↓', U'→', U'←', U'∟', U'↔', U'▲', U'▼'};

// Converts between code page 437 bytes, code points and UTF-8. UnicodeOf picks a glyph from one of
// two tables or takes printable ASCII as it is, and both UTF-8 builders pass its result to
// AppendUtf8. Cp437Of searches the same tables backwards, so an entry's position is what gives its
// byte: entry i here stands for 0x7F + i, and moving one changes both directions. CodePointsOfUtf8
// uses no table; it decodes strictly, with FormOf judging each lead byte.
constexpr std::array<char32_t, 129> kHigh = {
    U'⌂', U'Ç', U'ü', U'é', U'â', U'ä', U'à', U'å', U'ç',     U'ê', U'ë', U'è', U'ï', U'î', U'ì',
    U'Ä', U'Å', U'É', U'æ', U'Æ', U'ô', U'ö', U'ò', U'û',     U'ù', U'ÿ', U'Ö', U'Ü', U'¢', U'£',
    U'¥', U'₧', U'ƒ', U'á', U'í', U'ó', U'ú', U'ñ', U'Ñ',     U'ª', U'º', U'¿', U'⌐', U'¬', U'½',
    U'¼', U'¡', U'«', U'»', U'░', U'▒', U'▓', U'│', U'┤',     U'╡', U'╢', U'╖', U'╕', U'╣', U'║',
    U'╗', U'╝', U'╜', U'╛', U'┐', U'└', U'┴', U'┬', U'├',     U'─', U'┼', U'╞', U'╟', U'╚', U'╔',
    U'╩', U'╦', U'╠', U'═', U'╬', U'╧', U'╨', U'╤', U'╥',     U'╙', U'╘', U'╒', U'╓', U'╫', U'╪',
    U'┘', U'┌', U'█', U'▄', U'▌', U'▐', U'▀', U'α', U'ß',     U'Γ', U'π', U'Σ', U'σ', U'µ', U'τ',
    U'Φ', U'Θ', U'Ω', U'δ', U'∞', U'φ', U'ε', U'∩', U'≡',     U'±', U'≥', U'≤', U'⌠', U'⌡', U'÷',
    U'≈', U'°', U'∙', U'·', U'√', U'ⁿ', U'²', U'■', U'\u00A0'};

constexpr std::uint8_t kFirstHigh = 0x7F;

// Handles points up to U+FFFF, as there is no four-byte branch. U+2588, for example, takes the
// last branch and becomes E2 96 88.
void AppendUtf8(std::string& text, char32_t code) {
  const auto unit = [](char32_t bits) { return static_cast<char>(bits); };
  if (code < 0x80) {
    text += unit(code);
  } else if (code < 0x800) {
    text += unit(0xC0 | (code >> 6));
    text += unit(0x80 | (code & 0x3F));
  } else {
    // Every glyph of the table lies in the basic multilingual plane.
    text += unit(0xE0 | (code >> 12));
    text += unit(0x80 | ((code >> 6) & 0x3F));
    text += unit(0x80 | (code & 0x3F));
  }
}

// The bytes of a sequence that starts with `lead`, and the smallest point that needs them; 0 for
// a byte that cannot start one.
struct SequenceForm {
  std::size_t length;
  char32_t smallest;
};
// 0x80..0xBF are continuation bytes, 0xC0 and 0xC1 could only begin overlong forms, and 0xF5
// upwards would pass U+10FFFF; all of them get length 0.
SequenceForm FormOf(unsigned char lead) {
  if (lead < 0x80) return {1, 0};
  if (lead >= 0xC2 && lead <= 0xDF) return {2, 0x80};
  if (lead >= 0xE0 && lead <= 0xEF) return {3, 0x800};
  if (lead >= 0xF0 && lead <= 0xF4) return {4, 0x10000};
  return {0, 0};
}

}  // namespace

char32_t UnicodeOf(std::uint8_t byte) {
  if (byte < kLow.size()) return kLow[byte];
  if (byte < kFirstHigh) return static_cast<char32_t>(byte);
  return kHigh[static_cast<std::size_t>(byte - kFirstHigh)];
}

std::string Utf8OfBytes(std::string_view bytes) {
  std::string text;
  for (const char byte : bytes) AppendUtf8(text, UnicodeOf(static_cast<std::uint8_t>(byte)));
  return text;
}

std::string Utf8Of(std::uint8_t byte) {
  std::string text;
  AppendUtf8(text, UnicodeOf(byte));
  return text;
}

std::optional<std::uint8_t> Cp437Of(char32_t character) {
  // Printable ASCII is its own byte. U+007F is left out because byte 0x7F shows a different glyph,
  // so the control character finds no match below and gives nothing.
  if (character >= U' ' && character < kFirstHigh) return static_cast<std::uint8_t>(character);
  const auto high = std::find(kHigh.begin(), kHigh.end(), character);
  if (high != kHigh.end()) return static_cast<std::uint8_t>(kFirstHigh + (high - kHigh.begin()));
  // The blank of 0x00 is the space above; only the symbols remain.
  const auto low = std::find(kLow.begin() + 1, kLow.end(), character);
  if (low != kLow.end()) return static_cast<std::uint8_t>(low - kLow.begin());
  return std::nullopt;
}

std::optional<std::u32string> CodePointsOfUtf8(std::string_view utf8) {
  std::u32string points;
  for (std::size_t at = 0; at < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[at]);
    const SequenceForm form = FormOf(lead);
    // The length is checked against the text's end first, so the loop below never reads past a
    // sequence that is cut short.
    if (form.length == 0 || at + form.length > utf8.size()) return std::nullopt;
    // The mask drops the length bits of the lead: 0x1F for two bytes, 0x0F for three, 0x07 for
    // four. E2 96 88 starts as 2 and grows by six bits a byte to 0x2588.
    char32_t point = form.length == 1 ? lead : lead & (0x7FU >> form.length);
    for (std::size_t i = 1; i < form.length; ++i) {
      const auto next = static_cast<unsigned char>(utf8[at + i]);
      if ((next & 0xC0U) != 0x80U) return std::nullopt;
      point = (point << 6U) | (next & 0x3FU);
    }
    const bool surrogate = point >= 0xD800 && point <= 0xDFFF;
    // FormOf cannot catch every bad form from the lead alone: E0 80 AF decodes to 0x2F, below the
    // 0x800 that three bytes require, and is refused here.
    if (point < form.smallest || surrogate || point > 0x10FFFF) return std::nullopt;
    points += point;
    at += form.length;
  }
  return points;
}

}  // namespace veltrane::text
