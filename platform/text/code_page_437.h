// SPDX-License-Identifier: MIT
// Code page 437, the character set of the screen's cells, as Unicode: for readable text dumps, the
// terminal front-end and typing characters outside ASCII.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace veltrane::text {

// The glyph of a byte: ASCII for 0x20..0x7E, the PC's symbols for the others (0x00 is a blank,
// 0xFF a no-break space).
char32_t UnicodeOf(std::uint8_t byte);
std::string Utf8Of(std::uint8_t byte);
// Each byte as the UTF-8 of its glyph.
std::string Utf8OfBytes(std::string_view bytes);
// The byte whose glyph is the character, if there is one.
std::optional<std::uint8_t> Cp437Of(char32_t character);

// The code points of UTF-8 text; nothing when it is not well-formed (a stray or missing
// continuation byte, an overlong form, a surrogate, a point past U+10FFFF).
std::optional<std::u32string> CodePointsOfUtf8(std::string_view utf8);

}  // namespace veltrane::text
