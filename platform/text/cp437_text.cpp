// SPDX-License-Identifier: MIT
#include "platform/text/cp437_text.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <stdexcept>

#include "platform/text/code_page_437.h"

namespace veltrane::text {

namespace {

constexpr char32_t kSymbolForNull = U'\u2400';
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool PrintableAscii(char c) { return c >= ' ' && c <= '~'; }

std::optional<std::uint8_t> ByteOf(char32_t character) {
  if (character == kSymbolForNull) return 0;
  if (character < U' ' || character == U'\x7F') return static_cast<std::uint8_t>(character);
  return text::Cp437Of(character);
}

std::string Described(char32_t character) {
  char code[16];
  std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(character));
  return code;
}

}  // namespace

std::string Utf8OfCp437(std::string_view bytes) {
  if (std::all_of(bytes.begin(), bytes.end(), PrintableAscii)) return std::string(bytes);
  std::string text;
  for (const char byte : bytes) {
    if (PrintableAscii(byte)) {
      text += byte;
    } else if (byte == '\0') {
      text += "\xE2\x90\x80";  // U+2400
    } else {
      text += text::Utf8Of(static_cast<std::uint8_t>(byte));
    }
  }
  return text;
}

std::string Utf8OfField(std::string_view field) {
  std::string scratch;
  return std::string(Utf8OfField(field, scratch));
}

std::string_view Utf8OfField(std::string_view field, std::string& scratch) {
  while (!field.empty() && (field.back() == ' ' || field.back() == '\0')) field.remove_suffix(1);
  if (std::all_of(field.begin(), field.end(), PrintableAscii)) return field;
  scratch = Utf8OfCp437(field);
  return scratch;
}

std::string Cp437OfUtf8(std::string_view utf8) {
  if (std::all_of(utf8.begin(), utf8.end(), PrintableAscii)) return std::string(utf8);
  const std::optional<std::u32string> characters = text::CodePointsOfUtf8(utf8);
  if (!characters) throw std::invalid_argument("is not UTF-8 text");
  std::string bytes;
  for (const char32_t character : *characters) {
    const std::optional<std::uint8_t> byte = ByteOf(character);
    if (!byte) {
      throw std::invalid_argument("holds " + Described(character) +
                                  ", a character code page 437 has no byte for");
    }
    bytes += static_cast<char>(*byte);
  }
  return bytes;
}

std::string_view WithoutByteOrderMark(std::string_view text) {
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  return text;
}

}  // namespace veltrane::text
