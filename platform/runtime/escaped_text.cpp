// SPDX-License-Identifier: MIT
#include "platform/runtime/escaped_text.h"

namespace veltrane::runtime {

namespace {

// Makes text fit on one line by turning control bytes, and C1 controls encoded in UTF-8, into
// visible backslash escapes; other bytes are copied unchanged.
void AppendEscaped(std::string& out, unsigned char byte) {
  static constexpr char kDigits[] = "0123456789abcdef";
  switch (byte) {
    case '\n':
      out += "\\n";
      return;
    case '\r':
      out += "\\r";
      return;
    case '\t':
      out += "\\t";
      return;
    default:
      out += "\\x";
      // High four bits first: 0x1B gives "1" then "b".
      out += kDigits[byte >> 4U];
      out += kDigits[byte & 15U];
  }
}

}  // namespace

std::string EscapedForALine(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    // Past the end this is 0, so a trailing 0xC2 is copied as it is.
    const auto next = static_cast<unsigned char>(i + 1 < text.size() ? text[i + 1] : 0);
    if (byte < 0x20 || byte == 0x7F) {
      AppendEscaped(out, byte);
    } else if (byte == 0xC2 && next >= 0x80 && next <= 0x9F) {  // a C1 control in UTF-8
      AppendEscaped(out, byte);
      AppendEscaped(out, next);
      // Skips the second byte, already written: C2 85 becomes "\xc2\x85".
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace veltrane::runtime
