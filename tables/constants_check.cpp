// SPDX-License-Identifier: MIT
#include "tables/constants_check.h"

#include "channels/channel_table.h"
#include "platform/format/item_reader.h"
#include "platform/format/number_text.h"
#include "platform/runtime/runtime_error.h"
#include "tables/constants_csv.h"

namespace veltrane::tables {

namespace {

// Holds two independent checks on the text of a constants file. One compares the first line,
// without its line end, with the header of the constants CSV and throws on a match. The other
// walks the items in file order through an ItemReader and gathers a warning for each number read
// leniently, without changing anything.
std::string_view FirstLine(std::string_view content) {
  const std::string_view line = content.substr(0, content.find('\n'));
  return line.ends_with('\r') ? line.substr(0, line.size() - 1) : line;
}

std::string Located(const std::string& file_name, int line, const std::string& text) {
  return file_name + ":" + std::to_string(line) + ": " + text;
}

}  // namespace

void RefuseTheConstantsCsv(std::string_view content, const std::string& file_name) {
  if (FirstLine(content) != kConstantsCsvHeader) return;
  throw runtime::RuntimeError(
      runtime::ErrorCode::Refused, file_name, 1,
      "this is veltrane-data's constants CSV, not a constants file (constants import makes one "
      "from it)");
}

// The items in the order the program reads them; a short file raises as it does there.
std::vector<std::string> LenientReadings(std::string_view content, const std::string& file_name) {
  std::vector<std::string> warnings;
  format::ItemReader reader(content, file_name);
  for (int channel = 0; channel < channels::kChannelCount; ++channel) {
    // The two names are read only to step past them to the channel's numbers; leaving one out
    // would shift every later item.
    reader.ReadText();
    reader.ReadText();
    for (int slot = 0; slot < channels::kSlotCount; ++slot) {
      const format::NumberItem item = reader.ReadNumberItem();
      if (!item.lenient) continue;
      // The line comes from the item itself, so the warning points at where that number stands.
      warnings.push_back(Located(file_name, item.line,
                                 "\"" + std::string(item.text) + "\" is read as " +
                                     format::NumberText(item.value) + ", as the program reads it"));
    }
  }
  // This holds only after the loops have taken the whole table, 128 channels of two names and
  // eight slots, or 1280 items. Asked earlier, it would report the table's own items as text after
  // it.
  if (!reader.AtEnd()) {
    warnings.push_back(Located(file_name, reader.Line(),
                               "what follows the channel table is not read, as the program "
                               "does not read it"));
  }
  return warnings;
}

}  // namespace veltrane::tables
