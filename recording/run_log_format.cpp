// SPDX-License-Identifier: MIT
#include "recording/run_log_format.h"

#include <algorithm>
#include <charconv>

#include "platform/format/csv_field.h"

namespace veltrane::recording {

namespace {

// Turns an event into one CSV row under two layers of quoting: DetailText escapes the values with
// %XX and joins the pairs, then RunLogRow passes the whole through CsvField as one field.
// ParseDetail undoes the inner layer only, so its text must have had the CSV quoting taken off.
// The numeric Add overloads make text first and end in the string one, so a Detail holds nothing
// but strings.
template <typename Number>
std::string ShortestText(Number value) {
  char digits[40];
  return std::string(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

bool IsKeyCharacter(char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'; }

bool IsKey(std::string_view key) {
  return !key.empty() && std::all_of(key.begin(), key.end(), IsKeyCharacter);
}

// The byte is unsigned so that UTF-8 bytes from 0x80 up do not count as below 0x20. "=" needs no
// escape: ParseDetail splits at the first one, and IsKey lets no key hold it.
bool MustEscape(unsigned char c) { return c == '%' || c == ';' || c < 0x20 || c == 0x7F; }

std::string Escaped(std::string_view value) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string text;
  text.reserve(value.size());
  for (const char c : value) {
    const auto byte = static_cast<unsigned char>(c);
    if (!MustEscape(byte)) {
      text += c;
      continue;
    }
    text += '%';
    text += kHex[byte >> 4];
    text += kHex[byte & 0xF];
  }
  return text;
}

std::optional<std::string> Unescaped(std::string_view value) {
  std::string text;
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (value[i] != '%') {
      text += value[i];
      continue;
    }
    unsigned byte = 0;
    if (i + 2 >= value.size()) return std::nullopt;
    const char* first = value.data() + i + 1;
    const auto [end, error] = std::from_chars(first, first + 2, byte, 16);
    // In "%4G" the conversion stops after the 4 without an error, so it is the end check that
    // refuses it.
    if (error != std::errc() || end != first + 2) return std::nullopt;
    text += static_cast<char>(byte);
    i += 2;
  }
  return text;
}

}  // namespace

Detail& Detail::Add(std::string key, std::string value) {
  fields_.push_back({std::move(key), std::move(value)});
  return *this;
}

Detail& Detail::Add(std::string key, std::int64_t value) {
  return Add(std::move(key), std::to_string(value));
}

Detail& Detail::Add(std::string key, double value) {
  return Add(std::move(key), ShortestText(value));
}

// Kept apart from double: 0.1F gives "0.1" here, but widened it would give "0.10000000149011612".
Detail& Detail::Add(std::string key, float value) {
  return Add(std::move(key), ShortestText(value));
}

std::string DetailText(const std::vector<DetailField>& fields) {
  std::string text;
  for (const DetailField& field : fields) {
    if (!text.empty()) text += ';';
    text += field.key + '=' + Escaped(field.value);
  }
  return text;
}

std::optional<std::vector<DetailField>> ParseDetail(std::string_view text) {
  std::vector<DetailField> fields;
  while (!text.empty()) {
    const std::size_t end = std::min(text.find(';'), text.size());
    const std::string_view part = text.substr(0, end);
    const std::size_t equals = part.find('=');
    if (equals == std::string_view::npos || !IsKey(part.substr(0, equals))) return std::nullopt;
    std::optional<std::string> value = Unescaped(part.substr(equals + 1));
    if (!value) return std::nullopt;
    fields.push_back({std::string(part.substr(0, equals)), std::move(*value)});
    // The last part ends at text.size(), where end + 1 would be one too far. A closing ";" is
    // accepted ("a=1;" is one field), but the empty part inside "a=1;;b=2" is refused.
    text.remove_prefix(std::min(end + 1, text.size()));
  }
  return fields;
}

std::string RunLogRow(const RunLogEvent& event) {
  std::string row = format::CsvField(event.timestamp);
  row += ',' + std::to_string(event.record) + ',' + ShortestText(event.elapsed_seconds) + ',';
  row += format::CsvField(event.event) + ',' + format::CsvField(DetailText(event.detail.Fields()));
  row += format::kCsvLineEnd;
  return row;
}

}  // namespace veltrane::recording
