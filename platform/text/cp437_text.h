// SPDX-License-Identifier: MIT
// The rig's text (names in constants files, the date, time and comment of data records) is code
// page 437 bytes; what the tool writes and reads is UTF-8. Every byte goes out as the character
// the PC showed for it, so control bytes never reach a terminal raw, and comes back as the same
// byte.
#pragma once

#include <string>
#include <string_view>

namespace veltrane::text {

// Each byte as the UTF-8 of its code page 437 glyph; the byte 0, which the PC showed blank, as
// U+2400 (SYMBOL FOR NULL), so that it reads back as itself.
std::string Utf8OfCp437(std::string_view bytes);

// A fixed-width field of a record (its date, time or comment): trailing blanks and NUL bytes, the
// padding, cut; the rest as Utf8OfCp437.
std::string Utf8OfField(std::string_view field);
// The same without a copy where none is needed: the trimmed field itself when it is printable
// ASCII (as a rig's texts nearly always are), else its UTF-8 made in `scratch`.
std::string_view Utf8OfField(std::string_view field, std::string& scratch);

// The bytes of UTF-8 text: each character as the byte whose glyph it is, U+2400 as 0, and the
// C0 controls and DEL as the same byte. Throws std::invalid_argument saying why for text that is
// not UTF-8 or holds a character code page 437 has no byte for.
std::string Cp437OfUtf8(std::string_view utf8);

// A leading UTF-8 byte-order mark (Excel's "CSV UTF-8") cut off.
std::string_view WithoutByteOrderMark(std::string_view text);

}  // namespace veltrane::text
