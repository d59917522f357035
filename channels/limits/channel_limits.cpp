// SPDX-License-Identifier: MIT
#include "channels/limits/channel_limits.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "platform/files/host_name.h"
#include "platform/files/text_file.h"
#include "platform/runtime/escaped_text.h"
#include "platform/runtime/runtime_error.h"
#include "platform/text/code_page_437.h"

namespace veltrane::channels::limits {

namespace {

using runtime::ErrorCode;
using runtime::RuntimeError;

// Turns the text of a limits file into a ChannelLimits table and back, and derives that file's
// name from the constants file's. LineReader hands out the lines that are not blank, Fields splits
// them at commas, and LimitOfFields checks the unit and both limits. Those checks throw
// std::invalid_argument with a reason alone; ParseChannelLimits catches it and raises a
// RuntimeError with file name and line through Fail. The lines and fields are views into the
// content, which must stay alive during the parse. The loaders return an empty table when there is
// no limits file.
bool IsLowerAscii(char c) { return c >= 'a' && c <= 'z'; }
bool IsUpperAscii(char c) { return c >= 'A' && c <= 'Z'; }

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::size_t kFieldCount = 4;

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// A field as written, or without the double quotes a spreadsheet may wrap it in.
std::string_view Unquoted(std::string_view field) {
  field = Trimmed(field);
  // Quotes come off as one outer pair with no quote between them: "V" gives V, while "a"b" stays
  // as written. The size test keeps a single quote from being taken as both ends.
  if (field.size() >= 2 && field.front() == '"' && field.back() == '"' &&
      field.substr(1, field.size() - 2).find('"') == std::string_view::npos) {
    field = Trimmed(field.substr(1, field.size() - 2));
  }
  return field;
}

std::vector<std::string_view> Fields(std::string_view line) {
  std::vector<std::string_view> fields;
  for (;;) {
    // A comma ends a field even between quotes. Empty fields are kept, so 5,V,,10 gives four
    // fields with the third one empty, and a comma at the end of a line adds an empty last field.
    const std::size_t comma = line.find(',');
    fields.push_back(Unquoted(line.substr(0, comma)));
    if (comma == std::string_view::npos) return fields;
    line.remove_prefix(comma + 1);
  }
}

class LineReader {
 public:
  LineReader(std::string_view content, const std::string& file_name) : file_name_(file_name) {
    // Left in place, the mark would become part of the first field and the header would not match.
    if (content.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
      content.remove_prefix(kByteOrderMark.size());
    }
    content_ = content;
  }

  // The next line that is not blank, without its line end; false at the end.
  bool Next(std::string_view& line) {
    while (!content_.empty()) {
      const std::size_t end = content_.find('\n');
      line = content_.substr(0, end);
      // Without a line feed the rest of the content is the last line. Adding 1 to npos would give
      // 0, nothing would be removed and the loop would never get past that line.
      content_.remove_prefix(end == std::string_view::npos ? content_.size() : end + 1);
      // Blank lines are counted too, so that a message names the line as it stands in the file.
      ++line_;
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      if (!Trimmed(line).empty()) return true;
    }
    return false;
  }

  [[noreturn]] void Fail(const std::string& detail) const {
    throw RuntimeError(ErrorCode::Refused, file_name_, line_, detail);
  }

 private:
  std::string_view content_;
  // Held by reference, so the name given to the constructor must outlive the reader.
  const std::string& file_name_;
  int line_ = 0;
};

// A field of the file as a message quotes it: escaped, so that a NUL in it cannot end the message
// before the reason.
std::string Quoted(std::string_view field) { return "\"" + runtime::EscapedForALine(field) + "\""; }

int ChannelOf(std::string_view field, const LineReader& reader) {
  int channel = -1;
  const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), channel);
  // from_chars stops at the first character it cannot use, so the end is checked as well: 12a
  // reads as 12 but is refused. It does accept a minus sign, hence the test for a negative
  // channel.
  if (field.empty() || error != std::errc() || end != field.data() + field.size() || channel < 0 ||
      channel >= kChannelCount) {
    reader.Fail("the channel " + Quoted(field) + " is not a whole number 0 to 127");
  }
  return channel;
}

std::optional<double> LimitOf(std::string_view field, const char* side) {
  // An empty field means no limit on that side, which is not the same as a limit of 0.
  if (field.empty()) return std::nullopt;
  double value = 0;
  const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
  const std::string named = std::string("the ") + side + " limit " + Quoted(field) + " ";
  // On a range error from_chars leaves value as it was, so strtod reads the text again to tell the
  // two cases apart: 1e-999 comes out near 0, 1e999 as a huge value.
  if (error == std::errc::result_out_of_range && end == field.data() + field.size()) {
    // A number written right, beyond what a double holds one way or the other: say which.
    const bool tiny = std::abs(std::strtod(std::string(field).c_str(), nullptr)) < 1.0;
    throw std::invalid_argument(
        named + (tiny ? "is a number too small to hold" : "is a number too large to hold"));
  }
  // from_chars also reads inf and nan as numbers, which the isfinite test turns down.
  if (error != std::errc() || end != field.data() + field.size() || !std::isfinite(value))
    throw std::invalid_argument(named + "is not a finite number");
  return value;
}

}  // namespace

bool ChannelLimits::Empty() const {
  for (const ChannelLimit& row : rows_) {
    if (!row.unit.empty() || row.HasLimit()) return false;
  }
  return true;
}

std::string LimitsFileName(std::string_view constants_file_name) {
  const std::size_t base = constants_file_name.find_last_of(":\\/") + 1;  // npos + 1 is 0
  const std::size_t point = constants_file_name.rfind('.');
  // A point before the base name belongs to a directory: in a.b\VTCONS the point is at 1 and the
  // base at 4, so the extension is appended instead of replacing anything.
  if (point == std::string_view::npos || point < base) {
    return std::string(constants_file_name) + std::string(kLimitsExtension);
  }
  const std::string_view extension = constants_file_name.substr(point + 1);
  // The case of the old extension decides: run.con gets a lower-case one, while run.Con,
  // VTCONS.CON or an extension without letters gets kLimitsExtension as it is written.
  const bool lower = std::any_of(extension.begin(), extension.end(), IsLowerAscii) &&
                     std::none_of(extension.begin(), extension.end(), IsUpperAscii);
  std::string name(constants_file_name.substr(0, point));
  for (const char c : kLimitsExtension) name += lower ? static_cast<char>(std::tolower(c)) : c;
  return name;
}

std::string UnitProblem(std::string_view unit) {
  const auto characters = text::CodePointsOfUtf8(unit);
  if (!characters) return "the unit is not UTF-8 text";
  // The length is counted in code points, not bytes, so µV counts as 2 although it takes 3 bytes
  // in UTF-8.
  if (characters->size() > static_cast<std::size_t>(kUnitLength)) {
    return "the unit " + Quoted(unit) + " is longer than " + std::to_string(kUnitLength) +
           " characters";
  }
  for (const char32_t c : *characters) {
    // ChannelLimitsContent writes the unit without quoting it, so a comma or a line end in it
    // would split the line when read back, and quotes around it would be stripped.
    if (c < 0x20 || c == 0x7F || c == ',' || c == '"') {
      return "the unit " + Quoted(unit) + " holds a control character, a comma or a double quote";
    }
  }
  return {};
}

ChannelLimit LimitOfFields(std::string_view unit, std::string_view low, std::string_view high) {
  unit = Trimmed(unit);
  if (const std::string problem = UnitProblem(unit); !problem.empty()) {
    throw std::invalid_argument(problem);
  }
  ChannelLimit limit{std::string(unit), LimitOf(Trimmed(low), "low"),
                     LimitOf(Trimmed(high), "high")};
  // The order is tested when both sides are given; equal limits are accepted.
  if (limit.low && limit.high && *limit.low > *limit.high) {
    throw std::invalid_argument("the low limit is above the high limit");
  }
  return limit;
}

std::string LimitText(std::optional<double> limit) {
  if (!limit) return {};
  char digits[32];
  // Without a precision to_chars writes the shortest text that reads back as the same double, so
  // saving and loading do not shift a limit. That text has at most 24 characters, so it fits the
  // buffer.
  return std::string(digits, std::to_chars(digits, digits + sizeof digits, *limit).ptr);
}

ChannelLimits ParseChannelLimits(std::string_view content, const std::string& file_name) {
  LineReader reader(content, file_name);
  std::string_view line;
  // Fields has already taken off quotes and outer spaces, so a header with quoted names matches
  // too, but the names must agree in order and case. Content with no line but blank ones also ends
  // here.
  if (!reader.Next(line) ||
      Fields(line) != std::vector<std::string_view>{"channel", "unit", "low", "high"}) {
    reader.Fail("the first line must be the header " + std::string(kLimitsHeader));
  }
  ChannelLimits limits;
  // Tracked apart from the limits because a line with an empty unit and no limits still uses up
  // its channel, and its row would look untouched.
  std::array<bool, kChannelCount> seen{};
  while (reader.Next(line)) {
    const std::vector<std::string_view> fields = Fields(line);
    // This also catches a decimal comma: 5,V,0,5,10 splits into five fields and is refused.
    if (fields.size() != kFieldCount) {
      reader.Fail("a line needs four fields (" + std::string(kLimitsHeader) + "), this has " +
                  std::to_string(fields.size()));
    }
    const int channel = ChannelOf(fields[0], reader);
    if (seen[static_cast<std::size_t>(channel)]) {
      reader.Fail("channel " + std::to_string(channel) + " comes twice");
    }
    seen[static_cast<std::size_t>(channel)] = true;
    try {
      limits[channel] = LimitOfFields(fields[1], fields[2], fields[3]);
    } catch (const std::invalid_argument& refused) {
      reader.Fail(refused.what());
    }
  }
  return limits;
}

std::string ChannelLimitsContent(const ChannelLimits& limits) {
  std::string out(kLimitsHeader);
  out += '\n';
  for (int channel = 0; channel < kChannelCount; ++channel) {
    const ChannelLimit& row = limits[channel];
    // A row left out here stays at its default when the file is read, so the table comes back the
    // same. A row with unit V and a high limit of 10 on channel 5 is written as 5,V,,10.
    if (row.unit.empty() && !row.HasLimit()) continue;
    out += std::to_string(channel);
    out += ',';
    out += row.unit;
    out += ',';
    out += LimitText(row.low);
    out += ',';
    out += LimitText(row.high);
    out += '\n';
  }
  return out;
}

ChannelLimits LoadChannelLimits(const std::filesystem::path& path, const std::string& file_name) {
  std::error_code unreadable;
  // symlink_status does not follow a link, so a link whose target is gone goes on to ReadWholeFile
  // instead of passing for a missing limits file.
  if (!std::filesystem::exists(std::filesystem::symlink_status(path, unreadable))) return {};
  return ParseChannelLimits(files::ReadWholeFile(path, file_name), file_name);
}

ChannelLimits LoadLimitsBeside(std::string_view constants_file_name,
                               const files::DriveMap& drives) {
  const std::string name = LimitsFileName(constants_file_name);
  return LoadChannelLimits(drives.Resolve(name), name);
}

ChannelLimits LoadLimitsBesideFile(const std::filesystem::path& constants_path) {
  const std::string name = LimitsFileName(constants_path.string());
  std::filesystem::path found;
  try {
    found = files::FindExistingPath(name, name);
  } catch (const RuntimeError& error) {
    // A file that is not found means no limits; other errors are passed on, so that trouble in the
    // search is not taken for an empty table.
    if (error.Code() == ErrorCode::FileNotFound) return {};
    throw;
  }
  return LoadChannelLimits(found, name);
}

}  // namespace veltrane::channels::limits
