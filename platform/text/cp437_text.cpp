// SPDX-License-Identifier: MIT
#include "platform/text/cp437_text.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <stdexcept>

#include "platform/text/code_page_437.h"

namespace veltrane::text {

namespace {

constexpr char32_t kSymbolForNull = U'\u2400';
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool PrintableAscii(char c) { return c >= ' ' && c <= '~'; }

// PrintableAscii of every byte, eight at a time: a record's comment is checked for every row
// written. In a word whose bytes are all below 0x80, adding 0x60 to each sets its top bit where it
// is at least ' ', and adding 1 where it is past '~'; no sum carries into the next byte.
bool AllPrintableAscii(std::string_view bytes) {
  constexpr std::uint64_t kOnes = 0x0101010101010101U;
  constexpr std::uint64_t kTops = 0x80 * kOnes;
  std::size_t at = 0;
  for (; at + sizeof(std::uint64_t) <= bytes.size(); at += sizeof(std::uint64_t)) {
    std::uint64_t word = 0;
    std::memcpy(&word, bytes.data() + at, sizeof word);
    if ((word & kTops) != 0 || ((word + 0x60 * kOnes) & kTops) != kTops ||
        ((word + kOnes) & kTops) != 0) {
      return false;
    }
  }
  return std::all_of(bytes.begin() + static_cast<std::ptrdiff_t>(at), bytes.end(), PrintableAscii);
}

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
  if (AllPrintableAscii(bytes)) return std::string(bytes);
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
  // A comment is mostly padding: cut eight blanks (or NUL bytes) at a time, then the rest singly.
  constexpr std::uint64_t kBlanks = 0x2020202020202020U;
  while (field.size() >= sizeof(std::uint64_t)) {
    std::uint64_t word = 0;
    std::memcpy(&word, field.data() + field.size() - sizeof word, sizeof word);
    if (word != kBlanks && word != 0) break;
    field.remove_suffix(sizeof word);
  }
  while (!field.empty() && (field.back() == ' ' || field.back() == '\0')) field.remove_suffix(1);
  if (AllPrintableAscii(field)) return field;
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
