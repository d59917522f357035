// SPDX-License-Identifier: MIT
#include "channels/constants_file.h"

#include <utility>

#include "platform/files/output_file.h"
#include "platform/files/text_file.h"
#include "platform/format/item_reader.h"
#include "platform/format/number_text.h"
#include "platform/runtime/runtime_error.h"

namespace veltrane::channels {

namespace {

using runtime::ErrorCode;
using runtime::RuntimeError;

// Stops at the first name that cannot be stored. The error carries no file name, as none is known
// here; WriteConstantsFile adds it.
void CheckNames(const ChannelTable& table) {
  for (int channel = 0; channel < kChannelCount; ++channel) {
    const ChannelRecord& row = table[channel];
    for (const auto& [name, what] : {std::pair{&row.ShortSymbolName, "short name"},
                                     std::pair{&row.LongSymbolName, "long name"}}) {
      if (!CanStoreName(*name)) {
        throw RuntimeError(
            ErrorCode::Refused, {}, 0,
            "channel " + std::to_string(channel) + ": the " + what + std::string(kUnstorableName));
      }
    }
  }
}

// Nothing is escaped, so the text must have passed CheckNames first.
void AppendQuoted(std::string& out, const std::string& text) {
  out += '"';
  out += text;
  out += "\"\r\n";
}

}  // namespace

// The quoted form has no escape, so a quote would end the name early and a line break would split
// it. 0x1A is the DOS end-of-file mark.
bool CanStoreName(std::string_view name) {
  return name.find_first_of("\"\r\n\x1a") == std::string_view::npos;
}

// The order, two names and then eight numbers per channel, must match ConstantsFileContent. Items
// after the last channel are not read.
ChannelTable ParseConstants(std::string_view content, const std::string& file_name) {
  format::ItemReader reader(content, file_name);
  ChannelTable table;
  for (int channel = 0; channel < kChannelCount; ++channel) {
    ChannelRecord& row = table[channel];
    row.ShortSymbolName = reader.ReadText();
    row.LongSymbolName = reader.ReadText();
    for (int slot = 0; slot < kSlotCount; ++slot) row.Slot(slot) = reader.ReadNumber();
  }
  return table;
}

// Reads again from the start and skips 10 items per earlier channel, the two names and the earlier
// slots: channel 3, slot 1 skips 30 + 2 + 1 = 33 items.
int ConstantsItemLine(std::string_view content, int channel, int slot) {
  format::ItemReader reader(content, {});
  for (int before = 0; before < channel; ++before) {
    reader.ReadText();
    reader.ReadText();
    for (int number = 0; number < kSlotCount; ++number) reader.ReadNumber();
  }
  reader.ReadText();
  reader.ReadText();
  for (int number = 0; number < slot; ++number) reader.ReadNumber();
  return reader.ReadNumberItem().line;
}

// Names are checked before any text is built, so a refused table yields no partial content.
std::string ConstantsFileContent(const ChannelTable& table) {
  CheckNames(table);
  std::string out;
  out.reserve(static_cast<std::size_t>(kConstantsItemCount) * 8);
  for (int channel = 0; channel < kChannelCount; ++channel) {
    const ChannelRecord& row = table[channel];
    AppendQuoted(out, row.ShortSymbolName);
    AppendQuoted(out, row.LongSymbolName);
    for (int slot = 0; slot < kSlotCount; ++slot) {
      out += format::NumberText(row.Slot(slot));
      out += "\r\n";
    }
  }
  return out;
}

ChannelTable LoadConstants(const std::string& file_name, files::FileNumbers& files) {
  const files::FileNumbers::Hold hold(files, kConstantsFileNumber);
  const auto path = files.Drives().ResolveExisting(file_name);
  return ParseConstants(files::ReadWholeFile(path, file_name), file_name);
}

// Leaves config.limits alone; LoadConfiguration replaces them. MarkStored must come last, since it
// copies the table and name just set.
void UseConstants(ChannelConfiguration& config, ChannelTable table, std::string file_name) {
  config.table = std::move(table);
  config.history.Clear();
  config.ConstantsFileName = std::move(file_name);
  config.ConstantsLoaded = true;
  MarkStored(config);
}

void MarkStored(ChannelConfiguration& config) {
  config.stored_table = config.table;
  config.stored_name = config.ConstantsFileName;
}

// Takes over the stored CurrentReading before comparing, so a new reading alone is no edit. A
// changed file name is not looked at either.
bool HasUnsavedEdits(const ChannelConfiguration& config) {
  for (int channel = 0; channel < kChannelCount; ++channel) {
    ChannelRecord now = config.table[channel];
    now.CurrentReading = config.stored_table[channel].CurrentReading;
    if (!(now == config.stored_table[channel])) return true;
  }
  return false;
}

// Both loads finish before config is touched, so an error in either leaves the old configuration
// whole. file_name is moved only after its last use.
void LoadConfiguration(ChannelConfiguration& config, std::string file_name,
                       files::FileNumbers& files) {
  ChannelTable table = LoadConstants(file_name, files);
  limits::ChannelLimits limits = limits::LoadLimitsBeside(file_name, files.Drives());
  UseConstants(config, std::move(table), std::move(file_name));
  config.limits = std::move(limits);
}

void WriteConstantsFile(const ChannelTable& table, const std::string& file_name,
                        files::FileNumbers& files) {
  // The content is complete before the output file is opened, so a name that cannot be stored
  // leaves the file on disk untouched.
  std::string content;
  try {
    content = ConstantsFileContent(table);
  } catch (const RuntimeError& error) {
    throw RuntimeError(ErrorCode::Refused, file_name, 0, std::string(error.Message()));
  }
  const files::FileNumbers::Hold hold(files, kConstantsFileNumber);
  files::OutputFile writer(files.Drives().Resolve(file_name), file_name);
  writer.Write(content);
  // Reached only when the write did not throw.
  writer.Commit();
}

}  // namespace veltrane::channels
