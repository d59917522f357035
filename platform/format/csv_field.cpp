// SPDX-License-Identifier: MIT
#include "platform/format/csv_field.h"

#include <algorithm>
#include <cstring>

namespace veltrane::format {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// One pass over the bytes; a search per special byte would cost four.
bool NeedsQuotes(std::string_view text) {
  if (text.empty()) return false;
  if (IsBlank(text.front()) || IsBlank(text.back())) return true;
  return std::any_of(text.begin(), text.end(),
                     [](char c) { return c == ',' || c == '"' || c == '\r' || c == '\n'; });
}

}  // namespace

char* WriteCsvField(std::string_view text, char* out) {
  if (!NeedsQuotes(text)) {
    if (!text.empty()) std::memcpy(out, text.data(), text.size());  // an empty view may hold null
    return out + text.size();
  }
  *out++ = '"';
  for (const char c : text) {
    if (c == '"') *out++ = '"';
    *out++ = c;
  }
  *out++ = '"';
  return out;
}

std::string CsvField(std::string_view text) {
  std::string field(CsvFieldRoom(text.size()), '\0');
  field.resize(static_cast<std::size_t>(WriteCsvField(text, field.data()) - field.data()));
  return field;
}

}  // namespace veltrane::format
