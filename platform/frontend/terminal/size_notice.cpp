// SPDX-License-Identifier: MIT
#include "platform/frontend/terminal/size_notice.h"

#include <cstddef>
#include <sstream>

namespace veltrane::frontend::terminal {

namespace {

// Words the message for a terminal that is too small and breaks text into lines that fit. Lengths
// count UTF-8 characters by skipping continuation bytes (10xxxxxx), so a cut in valid text never
// falls inside a character.
bool IsContinuation(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

std::size_t Length(const std::string& text) {
  std::size_t length = 0;
  for (const char byte : text) length += IsContinuation(byte) ? 0 : 1;
  return length;
}

// The byte offset after the first `characters` characters of the text.
std::size_t OffsetOf(const std::string& text, std::size_t characters) {
  std::size_t offset = 0;
  for (std::size_t count = 0; offset < text.size(); ++offset) {
    // The count moves only on a character's first byte: for "a—b" and 2 characters the loop passes
    // one byte, then three, and stops at offset 4.
    if (!IsContinuation(text[offset]) && count++ == characters) break;
  }
  return offset;
}

}  // namespace

std::string SizeNotice(int columns_needed, int rows_needed, int columns, int rows) {
  std::ostringstream text;
  text << "veltrane needs a terminal of at least " << columns_needed << " x " << rows_needed
       << "; this one is " << columns << " x " << rows << " \u2014 please enlarge it";
  return text.str();
}

std::vector<std::string> WrapText(const std::string& text, int width) {
  // At least 1, since a limit of 0 would cut nothing off a word and the loop below would never
  // end.
  const auto limit = static_cast<std::size_t>(width < 1 ? 1 : width);
  std::vector<std::string> lines;
  std::istringstream words(text);
  std::string line;
  for (std::string word; words >> word;) {
    // At width 4, "abcdefghij" gives the lines "abcd" and "efgh"; the remaining "ij" starts a line
    // that later words may join.
    for (; Length(word) > limit; word.erase(0, OffsetOf(word, limit))) {
      if (!line.empty()) lines.push_back(line);
      line.clear();
      lines.push_back(word.substr(0, OffsetOf(word, limit)));
    }
    if (!line.empty() && Length(line) + 1 + Length(word) > limit) {
      lines.push_back(line);
      line.clear();
    }
    if (!word.empty()) line += (line.empty() ? "" : " ") + word;
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

}  // namespace veltrane::frontend::terminal
