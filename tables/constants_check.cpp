// SPDX-License-Identifier: MIT
#include "tables/constants_check.h"

#include <algorithm>

#include "channels/channel_table.h"
#include "channels/constants_file.h"
#include "platform/format/item_reader.h"
#include "platform/format/text_to_number.h"
#include "platform/runtime/runtime_error.h"
#include "tables/constants_csv.h"

namespace veltrane::app {

namespace {

using runtime::ErrorCode;
using runtime::RuntimeError;

constexpr int kItemsPerChannel = 2 + channels::kSlotCount;
constexpr std::size_t kMostLines = channels::kChannelCount * kItemsPerChannel;

[[noreturn]] void Refuse(const std::string& file_name, int line, const std::string& detail) {
  throw RuntimeError(ErrorCode::Refused, file_name, line, detail);
}

std::string_view FirstLine(std::string_view content) {
  const std::string_view line = content.substr(0, content.find('\n'));
  return line.ends_with('\r') ? line.substr(0, line.size() - 1) : line;
}

// Lines as the item reader counts them: CR LF, a lone CR or a lone LF ends one; the text after the
// last line end is a line of its own.
std::size_t LineCount(std::string_view content) {
  content = content.substr(0, content.find('\x1a'));
  std::size_t lines = 0;
  for (std::size_t at = 0; at < content.size(); ++at) {
    if (content[at] == '\r' && at + 1 < content.size() && content[at + 1] == '\n') ++at;
    if (content[at] == '\r' || content[at] == '\n') ++lines;
  }
  const bool unended = !content.empty() && content.back() != '\n' && content.back() != '\r';
  return lines + (unended ? 1 : 0);
}

bool IsWholeNumber(std::string_view text) {
  try {
    const format::ParsedNumber parsed = format::ParseNumber(text);
    return parsed.has_digits &&
           std::all_of(text.begin() + static_cast<std::ptrdiff_t>(parsed.consumed), text.end(),
                       [](char c) { return c == ' '; });
  } catch (const RuntimeError&) {
    return true;  // a number too large: the parse reports it with its line
  }
}

void CheckNumbers(std::string_view content, const std::string& file_name) {
  format::ItemReader reader(content, file_name);
  for (int item = 0; item < static_cast<int>(kMostLines) && !reader.AtEnd(); ++item) {
    const int line = reader.Line();
    const std::string text = reader.ReadText();
    if (item % kItemsPerChannel < 2 || IsWholeNumber(text)) continue;
    Refuse(file_name, line, "\"" + text + "\" stands where a number must; not a constants file");
  }
}

}  // namespace

void RefuseWhatIsNotAConstantsFile(std::string_view content, const std::string& file_name) {
  if (FirstLine(content) == kConstantsCsvHeader) {
    Refuse(file_name, 1,
           "this is veltrane-data's constants CSV, not a constants file (constants import makes "
           "one from it)");
  }
  if (const std::size_t lines = LineCount(content); lines > kMostLines) {
    Refuse(file_name, 0,
           std::to_string(lines) + " lines, more than a constants file's " +
               std::to_string(kMostLines) + "; not a constants file");
  }
  CheckNumbers(content, file_name);
}

}  // namespace veltrane::app
