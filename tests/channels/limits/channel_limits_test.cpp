// SPDX-License-Identifier: MIT
#include "channels/limits/channel_limits.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/runtime/runtime_error.h"
#include "support/temp_directory.h"

namespace veltrane::channels::limits {
namespace {

using runtime::RuntimeError;

// Checks the limits file as text in memory, then the name it is given and how it is found on disk.
// A line gives channel, unit, low and high; an empty side is an open limit, and a channel not
// listed keeps the default. Content is parsed into a table indexed by channel and written back in
// a plain form that parses to the same table. Bad content raises a RuntimeError with file name,
// line and reason, while a missing file means no limits.
TEST(ChannelLimitsFile, ReadsUnitsAndLimitsWithEitherSideLeftOpen) {
  const ChannelLimits limits = ParseChannelLimits(
      "channel,unit,low,high\n13,K,1.4,1.7\n64,W,,5\n6,mbar,-0.5,\n69,J,,\n127,°C,,\n", "R.LIM");
  EXPECT_EQ(limits[13], (ChannelLimit{"K", 1.4, 1.7}));
  EXPECT_EQ(limits[64], (ChannelLimit{"W", std::nullopt, 5.0}));
  EXPECT_EQ(limits[6], (ChannelLimit{"mbar", -0.5, std::nullopt}));
  EXPECT_EQ(limits[69], (ChannelLimit{"J", std::nullopt, std::nullopt}));
  EXPECT_EQ(limits[127].unit, "°C");
  EXPECT_EQ(limits[0], ChannelLimit{});
}

// What spreadsheets and hand editing leave: a byte-order mark, CR LF, quoted fields, blanks around
// fields, blank lines. The content written back is the plain form.
TEST(ChannelLimitsFile, TakesWhatSpreadsheetsWriteAndWritesItBackPlain) {
  const ChannelLimits limits = ParseChannelLimits(
      "\xEF\xBB\xBF\"channel\",\"unit\",\"low\",\"high\"\r\n\r\n\"13\",\"K\",\"1.4\",\"1.7\"\r\n"
      " 64 , W , , 5 \r\n",
      "R.LIM");
  EXPECT_EQ(ChannelLimitsContent(limits), "channel,unit,low,high\n13,K,1.4,1.7\n64,W,,5\n");
  EXPECT_EQ(ParseChannelLimits(ChannelLimitsContent(limits), "R.LIM"), limits);
}

TEST(ChannelLimitsFile, ANumberWrittenReadsBackTheSame) {
  ChannelLimits limits;
  // 0.1 + 0.2 is 0.30000000000000004 as a double, so the writer must give 17 significant digits
  // for it to read back equal; the constants file keeps seven. Channel 0 has no unit but is still
  // written because it has limits.
  limits[0] = {"", -1e-300, 0.1 + 0.2};
  limits[5] = {"V", std::nullopt, 1e300};
  EXPECT_EQ(ParseChannelLimits(ChannelLimitsContent(limits), "R.LIM"), limits);
  EXPECT_EQ(ChannelLimitsContent(ChannelLimits{}), "channel,unit,low,high\n");
  EXPECT_TRUE(ChannelLimits{}.Empty());
  EXPECT_FALSE(limits.Empty());
}

TEST(ChannelLimitsFile, RefusesABadLineWithItsNumberAndWhy) {
  const std::string header = "channel,unit,low,high\n";
  const struct {
    std::string content;
    int line;
    std::string why;
  } cases[] = {
      {"", 0, "the first line must be the header channel,unit,low,high"},
      {"\n\nchannel,unit,low\n", 3, "the first line must be the header"},
      {"13,K,1,2\n", 1, "the first line must be the header"},
      {header + "13,K,1\n", 2, "a line needs four fields"},
      {header + "13,K,1,2,3\n", 2, "this has 5"},
      {header + "x,K,,\n", 2, "the channel \"x\" is not a whole number 0 to 127"},
      {header + "128,K,,\n", 2, "not a whole number 0 to 127"},
      {header + "-1,K,,\n", 2, "not a whole number 0 to 127"},
      {header + "1.5,K,,\n", 2, "not a whole number 0 to 127"},
      {header + ",K,,\n", 2, "not a whole number 0 to 127"},
      {header + "13,K,,\n\n64,W,,\n13,K,1,\n", 5, "channel 13 comes twice"},
      {header + "13,K,one,\n", 2, "the low limit \"one\" is not a finite number"},
      {header + "13,K,,nan\n", 2, "the high limit \"nan\" is not a finite number"},
      {header + "13,K,-inf,\n", 2, "not a finite number"},
      {header + "13,K,,1e999\n", 2, "is a number too large to hold"},
      {header + "13,K,1.5e,\n", 2, "not a finite number"},
      {header + "13,K,2,1\n", 2, "the low limit is above the high limit"},
      {header + "13,furlongs per fortnight,,\n", 2, "is longer than 16 characters"},
      {header + "13,K\tx,,\n", 2, "holds a control character, a comma or a double quote"},
      {header + "13,\"K\"x,,\n", 2, "holds a control character, a comma or a double quote"},
      {header + "13,\xB0K,,\n", 2, "the unit is not UTF-8 text"},
  };
  for (const auto& each : cases) {
    try {
      ParseChannelLimits(each.content, "RIG.LIM");
      ADD_FAILURE() << "taken: " << each.content;
    } catch (const RuntimeError& error) {
      EXPECT_EQ(error.File(), "RIG.LIM") << each.content;
      EXPECT_EQ(error.Line(), each.line) << each.content;
      EXPECT_NE(std::string(error.Message()).find(each.why), std::string::npos)
          << each.content << " gave " << error.Located();
    }
  }
}

// Just a final .CON is exchanged, so RIG.CON.CON keeps its first one, and a dot in a directory
// name is no extension; a name without .CON gets .LIM added. A lower-case .con gives .lim, upper
// or mixed case gives .LIM.
TEST(ChannelLimitsFile, IsNamedAfterTheConstantsFile) {
  const struct {
    const char* constants;
    const char* limits;
  } cases[] = {
      {"VTCONS.CON", "VTCONS.LIM"},
      {"A:RIG1.CON", "A:RIG1.LIM"},
      {"RIG.CON.CON", "RIG.CON.LIM"},
      {"RIG", "RIG.LIM"},
      {"a:sub.d\\RIG", "a:sub.d\\RIG.LIM"},
      {"/rigs/old.d/vtcons.con", "/rigs/old.d/vtcons.lim"},
      {"rig.Con", "rig.LIM"},
      {".CON", ".LIM"},
  };
  for (const auto& each : cases) EXPECT_EQ(LimitsFileName(each.constants), each.limits);
}

TEST(ChannelLimitsFile, NoFileIsNoLimitsAndAFileIsRead) {
  testing::TempDirectory dir;
  EXPECT_TRUE(LoadChannelLimits(dir / "RIG.LIM", "RIG.LIM").Empty());
  dir.Write("RIG.LIM", "channel,unit,low,high\n13,K,1,2\n");
  EXPECT_EQ(LoadChannelLimits(dir / "RIG.LIM", "RIG.LIM")[13], (ChannelLimit{"K", 1.0, 2.0}));
  // A directory of that name exists but cannot be read as a file, and must raise an error where a
  // missing file gives empty limits.
  std::filesystem::create_directory(dir / "DIR.LIM");
  EXPECT_THROW(LoadChannelLimits(dir / "DIR.LIM", "DIR.LIM"), RuntimeError);
}

// The batch tool's way: beside a Linux path, in another letter case when only one name matches.
TEST(ChannelLimitsFile, BesideAConstantsFileIsFoundInAnyLetterCaseButNeverGuessed) {
  testing::TempDirectory dir;
  EXPECT_TRUE(LoadLimitsBesideFile(dir / "rig.CON").Empty());
  dir.Write("rig.lim", "channel,unit,low,high\n13,K,1,2\n");
  EXPECT_EQ(LoadLimitsBesideFile(dir / "rig.CON")[13].unit, "K");  // rig.LIM is rig.lim
  // The name sought is rig.LIM, which neither file matches exactly. With one candidate the letter
  // case is overlooked; with two the load throws. This needs a file system that tells case apart,
  // or both writes would go to one file.
  dir.Write("Rig.Lim", "channel,unit,low,high\n");
  // rig.LIM: rig.lim or Rig.Lim? Never a guess.
  EXPECT_THROW(LoadLimitsBesideFile(dir / "rig.CON"), RuntimeError);
}

}  // namespace
}  // namespace veltrane::channels::limits
