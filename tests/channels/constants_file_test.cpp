// SPDX-License-Identifier: MIT
#include "channels/constants_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/runtime/runtime_error.h"
#include "support/temp_directory.h"

namespace veltrane::channels {
namespace {

using runtime::ErrorCode;
using runtime::RuntimeError;

// Pins the text format of the channel constants from both ends: the writer against exact strings,
// the reader against written, hand-edited and cut-off content, and then both through a mapped
// drive on disk. The disk tests share a fixture whose configuration starts out marked, which tells
// a replaced table from a kept one. An empty channel takes ten lines or 32 bytes: two quoted names
// of 4 bytes and eight zeros of 3, line ends included.
std::string EmptyTableFile() {
  std::string content;
  for (int channel = 0; channel < kChannelCount; ++channel) {
    content += "\"\"\r\n\"\"\r\n";
    for (int slot = 0; slot < kSlotCount; ++slot) content += "0\r\n";
  }
  return content;
}

// Channel n has names "S<n>" / "Long <n>" and slot s holds n + s / 8.
ChannelTable NumberedTable() {
  ChannelTable table;
  for (int channel = 0; channel < kChannelCount; ++channel) {
    table[channel].ShortSymbolName = "S" + std::to_string(channel);
    // The comma must come back as part of the name, so the reader has to honour the quotes.
    table[channel].LongSymbolName = "Long, name " + std::to_string(channel);
    for (int slot = 0; slot < kSlotCount; ++slot) {
      // Eighths are exact in binary and short in decimal, so the table survives the seven-digit
      // text unchanged: channel 127, slot 7 gives 127.875.
      table[channel].Slot(slot) = static_cast<float>(channel) + static_cast<float>(slot) / 8.0F;
    }
  }
  return table;
}

// Returns the code of the RuntimeError that the action throws; another exception type passes
// through. Without an error the failure is recorded here, since the Refused returned then could
// match what the caller expects.
ErrorCode CodeOf(const auto& action) {
  try {
    action();
  } catch (const RuntimeError& error) {
    return error.Code();
  }
  ADD_FAILURE() << "no error raised";
  return ErrorCode::Refused;
}

TEST(ConstantsFileContent, EmptyTableIs1280LinesOfQuotesAndZeros) {
  EXPECT_EQ(ConstantsFileContent(ChannelTable{}), EmptyTableFile());
}

TEST(ConstantsFileContent, WritesNamesQuotedAndNumbersAsNumberText) {
  ChannelTable table;
  table[0] = {
      "TCELL", "Cell temperature, inner", -0.25F, 3276.8F, 0.5F, 12345678.0F, 2.0F, 0.0F, 1.5e-8F,
      20.0F};
  const std::string content = ConstantsFileContent(table);
  // The first pair of adjacent quotes is channel 1's empty short name, so the cut leaves just
  // channel 0's ten lines. They show the number style: no zero before the point and seven
  // significant digits, as 12345678 becomes 1.234568E+07.
  EXPECT_EQ(content.substr(0, content.find("\"\"")),
            "\"TCELL\"\r\n\"Cell temperature, inner\"\r\n-.25\r\n3276.8\r\n.5\r\n1.234568E+07\r\n"
            "2\r\n0\r\n1.5E-08\r\n20\r\n");
}

TEST(ConstantsFileContent, RefusesNamesTheFormatCannotHold) {
  for (const std::string bad : {"A\"B", "line\r", "line\nbreak", "eof\x1a"}) {
    SCOPED_TRACE(bad);
    ChannelTable table;
    table[5].LongSymbolName = bad;
    try {
      ConstantsFileContent(table);
      ADD_FAILURE() << "accepted";
    } catch (const RuntimeError& error) {
      EXPECT_EQ(error.Code(), ErrorCode::Refused);
      EXPECT_NE(std::string(error.Message()).find("channel 5"), std::string::npos);
    }
  }
}

TEST(ParseConstants, ReadsBackWhatWasWritten) {
  const ChannelTable table = NumberedTable();
  EXPECT_EQ(ParseConstants(ConstantsFileContent(table), "T.CON"), table);
}

TEST(ParseConstants, KeepsSevenSignificantDigits) {
  ChannelTable table;
  // The nine digits are rounded to .1234568 on writing, so the value read back equals that float
  // and not the one stored before.
  table[3].ScaleFactor = 0.123456789F;
  const ChannelTable back = ParseConstants(ConstantsFileContent(table), "T.CON");
  EXPECT_EQ(back[3].ScaleFactor, 0.1234568F);
}

TEST(ParseConstants, AcceptsHandEditedFiles) {
  std::string content = EmptyTableFile();
  // Channel 0's two names unquoted on one line, separated by a comma; its slots follow on the next
  // lines in every spelling the reader accepts.
  content.replace(0, 8, "RIG1 ,Rig number one\r\n");
  content.replace(content.find("0\r\n"), 3,
                  " .5\r\n-.25\r\n5.\r\n1E+07\r\n1.5E-08\r\n+3\r\n&H10\r\n7\r\n");
  const ChannelTable table = ParseConstants(content, "HAND.CON");
  EXPECT_EQ(table[0].ShortSymbolName, "RIG1");
  EXPECT_EQ(table[0].LongSymbolName, "Rig number one");
  const float expected[kSlotCount] = {0.5F, -0.25F, 5.0F, 1e7F, 1.5e-8F, 3.0F, 16.0F, 7.0F};
  for (int slot = 0; slot < kSlotCount; ++slot)
    EXPECT_EQ(table[0].Slot(slot), expected[slot]) << slot;
}

TEST(ParseConstants, AcceptsCrOnlyLinesAndStopsAtControlZ) {
  std::string content = EmptyTableFile();
  std::string cr_only;
  for (char c : content) {
    if (c != '\n') cr_only += c;
  }
  EXPECT_EQ(ParseConstants(cr_only + "\x1a" + "garbage", "CR.CON"), ChannelTable{});
  EXPECT_EQ(CodeOf([&] {
              // Dropping the last 3 bytes removes the final 0 line, and the same line put back
              // after Control-Z does not count, so the last slot is missing.
              ParseConstants(content.substr(0, content.size() - 3) + "\x1a" + "0\r\n", "Z.CON");
            }),
            ErrorCode::InputPastEnd);
}

TEST(ParseConstants, AShortFileIsInputPastEndOfFileAtItsLastLine) {
  std::string through_100;
  int lines = 0;
  for (char c : EmptyTableFile()) {
    through_100 += c;
    if (c == '\n' && ++lines == 101 * kConstantsLinesPerChannel) break;
  }
  try {
    ParseConstants(through_100, "SHORT.CON");
    FAIL() << "accepted";
  } catch (const RuntimeError& error) {
    EXPECT_EQ(error.Code(), ErrorCode::InputPastEnd);
    EXPECT_EQ(error.File(), "SHORT.CON");
    EXPECT_EQ(error.Line(), 1011);
  }
}

// Maps drive A: to a temporary directory. The drive map is declared before the file numbers
// because members are built in that order and the file numbers are constructed from the map.
class ConstantsOnDisk : public ::testing::Test {
 protected:
  ConstantsOnDisk() {
    drives_.Map('A', dir_.Path());
    config_.table[1].ShortSymbolName = "KEEP";
    config_.history.At(4, 7) = 9.0F;
  }
  veltrane::testing::TempDirectory dir_;
  files::DriveMap drives_;
  files::FileNumbers numbers_{drives_};
  ChannelConfiguration config_;
};

TEST_F(ConstantsOnDisk, LoadReplacesTheTableAndClearsTheHistory) {
  dir_.Write("VTCONS.CON", ConstantsFileContent(NumberedTable()));
  UseConstants(config_, LoadConstants("a:vtcons.con", numbers_), "a:vtcons.con");
  EXPECT_EQ(config_.table, NumberedTable());
  EXPECT_EQ(config_.history, ValueHistory{});
  EXPECT_TRUE(config_.ConstantsLoaded);
  EXPECT_FALSE(numbers_.IsOpen(kConstantsFileNumber));
}

TEST_F(ConstantsOnDisk, AFailedLoadKeepsTableAndHistory) {
  // 2000 bytes at 32 a channel end inside channel 62, so the read runs out partway through the
  // table.
  dir_.Write("SHORT.CON", EmptyTableFile().substr(0, 2000));
  const ChannelConfiguration before = config_;
  for (const char* name : {"A:SHORT.CON", "A:MISSING.CON", "A:NODIR\\X.CON"}) {
    SCOPED_TRACE(name);
    // LoadConstants runs as an argument, so when it throws, UseConstants is never entered and the
    // configuration stays as it was.
    EXPECT_THROW(UseConstants(config_, LoadConstants(name, numbers_), name), RuntimeError);
    EXPECT_EQ(config_.table, before.table);
    EXPECT_EQ(config_.history, before.history);
    EXPECT_FALSE(config_.ConstantsLoaded);
    EXPECT_FALSE(numbers_.IsOpen(kConstantsFileNumber));
  }
}

TEST_F(ConstantsOnDisk, WriteReplacesTheFileAndReadsBack) {
  dir_.Write("RIG.CON", "old");
  config_.table = NumberedTable();
  WriteConstantsFile(config_.table, "A:rig.con", numbers_);
  EXPECT_EQ(dir_.Read("RIG.CON"), ConstantsFileContent(NumberedTable()));
  EXPECT_FALSE(std::filesystem::exists(dir_ / "rig.con")) << "the existing name is reused";
}

TEST_F(ConstantsOnDisk, AnUnstorableNameLeavesTheOldFileWhole) {
  dir_.Write("RIG.CON", "old");
  config_.table[9].ShortSymbolName = "7\"";
  EXPECT_EQ(CodeOf([&] { WriteConstantsFile(config_.table, "A:RIG.CON", numbers_); }),
            ErrorCode::Refused);
  EXPECT_EQ(dir_.Read("RIG.CON"), "old");
  // One entry means the refused write left no second file beside the old one.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_.Path()), {}), 1);
}

}  // namespace
}  // namespace veltrane::channels
