// SPDX-License-Identifier: MIT
#include "tables/constants_csv.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/data_tool/commands.h"
#include "channels/constants_file.h"
#include "platform/runtime/runtime_error.h"
#include "support/string_output.h"
#include "support/temp_directory.h"

namespace veltrane::tables {
namespace {

using channels::ChannelTable;
using runtime::ErrorCode;
using runtime::RuntimeError;

// Names that need quoting or are easy to lose, and numbers of every number text form.
ChannelTable AwkwardTable() {
  // Each entry gives the two names and then eight numbers in the order of the CSV columns.
  // Channels 5 to 126 keep their defaults, so the round trips cover untouched channels as well.
  ChannelTable table;
  table[0] = {"TCELL", "Cell temperature, inner", 0.1F, -1.5e-8F, 3276.8F, 1e7F, 4.0F, 0.0F, 0.5F,
              -0.25F};
  table[1] = {"", " leading blank", 1.0F, 2.0F, 3.0F, 4.0F, 5.0F, 6.0F, 7.0F, 8.0F};
  // Names are held as code page 437 bytes: 0xE6 is the micro sign, which the CSV must show as
  // U+00B5.
  table[2] = {"\xE6V", "trailing ", 12345680.0F, 1e-7F,   -20.0F,
              0.0F,    15.0F,       -32768.0F,   1.5e-5F, 0.0F};
  table[3] = {"a,b", "", 0.0F, 0.0F, 0.0F, 0.0F, 0.0F, 0.0F, 0.0F, 0.0F};
  // An octal escape ends after three digits, so the C stays a letter of its own. Written as a
  // hexadecimal escape, the C would be taken as another digit.
  table[4].ShortSymbolName = "\370C\x1B[2J";  // 0xF8, then a terminal's escape sequence
  // The length is given because a plain literal would end at the NUL and lose the very byte this
  // name is here to carry.
  table[4].LongSymbolName = std::string("nul\0", 4);
  table[127] = {"LAST", "  ", 0.0F, 0.0F, 0.0F, 0.0F, 0.0F, 0.0F, 0.0F, 1.0F};
  return table;
}

// What follows the last line end counts as a line only when it isn't empty, so "a\r\nb\r\n" gives
// two lines and not three.
std::vector<std::string> SplitLines(const std::string& text, std::string_view line_end) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end = text.find(line_end); end != std::string::npos;
       end = text.find(line_end, start)) {
    lines.push_back(text.substr(start, end - start));
    start = end + line_end.size();
  }
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

// Each line gets a line end, the last included, so this undoes SplitLines for a text that ends
// with one.
std::string JoinLines(const std::vector<std::string>& lines, std::string_view line_end) {
  std::string text;
  for (const std::string& line : lines) text += line + std::string(line_end);
  return text;
}

TEST(ConstantsCsv, WritesHeaderThenOneRowPerChannel) {
  const auto lines = SplitLines(ConstantsCsv(AwkwardTable()), "\r\n");
  // One header and 128 channels: channel n is at index n + 1, which puts channel 127 at index 128.
  ASSERT_EQ(lines.size(), 129U);
  EXPECT_EQ(lines[0], kConstantsCsvHeader);
  EXPECT_EQ(lines[1], "0,TCELL,\"Cell temperature, inner\",.1,-1.5E-08,3276.8,1E+07,4,0,.5,-.25");
  EXPECT_EQ(lines[2], "1,,\" leading blank\",1,2,3,4,5,6,7,8");
  // Seven significant digits are kept, so 12345680 turns into 1.234568E+07, while 1e-7 is still
  // short enough to be written without an exponent.
  EXPECT_EQ(lines[3], "2,\u00B5V,\"trailing \",1.234568E+07,.0000001,-20,0,15,-32768,.000015,0");
  EXPECT_EQ(lines[4], "3,\"a,b\",,0,0,0,0,0,0,0,0");
  EXPECT_EQ(lines[128], "127,LAST,\"  \",0,0,0,0,0,0,0,1");
}

TEST(TableFromCsv, AcceptsLfLineEndsAnyOrderAndBlanksAroundNumbers) {
  auto lines = SplitLines(ConstantsCsv(AwkwardTable()), "\r\n");
  // The header stays first and the rows turn round, so index 1 now holds channel 127.
  std::reverse(lines.begin() + 1, lines.end());
  // The values are those AwkwardTable gives channel 127, spelled in other ways: 1E0 is 1, and +0
  // and 0. are 0. Blanks around a number are dropped, but the two inside the quotes are the name
  // and must survive.
  lines[1] = " 127 ,LAST,\"  \", 0 ,+0,0.,0,0,0,0, 1E0 ";
  std::string csv = JoinLines(lines, "\n");
  csv.pop_back();  // no line end after the last row
  EXPECT_EQ(TableFromCsv(csv, "T.csv"), AwkwardTable());
}

TEST(TableFromCsv, RefusesABadRowWithItsLine) {
  // Line n of the valid file holds channel n - 2.
  const auto valid = SplitLines(ConstantsCsv(ChannelTable{}), "\r\n");
  const struct {
    int replaced_line;
    std::string row;
    int error_line;
    std::string detail;
  } cases[] = {
      {5, "3,a,b,0,0,0,0,0,0,0", 5, "11 fields expected, found 10"},
      {5, "3,a,b,0,0,0,0,0,0,0,0,0", 5, "11 fields expected, found 12"},
      {5, "128,a,b,0,0,0,0,0,0,0,0", 5, "channel \"128\" is not a whole number from 0 to 127"},
      {5, "-1,a,b,0,0,0,0,0,0,0,0", 5, "channel \"-1\""},
      {5, "3.0,a,b,0,0,0,0,0,0,0,0", 5, "channel \"3.0\""},
      {5, ",a,b,0,0,0,0,0,0,0,0", 5, "channel \"\""},
      {5, "2,a,b,0,0,0,0,0,0,0,0", 5, "channel 2 comes again (first on line 4)"},
      {5, "3,a,b,,0,0,0,0,0,0,0", 5, "offset_volts \"\" is not a number"},
      {5, "3,a,b,0, ,0,0,0,0,0,0", 5, "scale_factor \" \" is not a number"},
      {5, "3,a,b,0,0,1.2.3,0,0,0,0,0", 5, "plot_center \"1.2.3\" is not a number"},
      {5, "3,a,b,0,0,0,12abc,0,0,0,0", 5, "plot_full_scale \"12abc\" is not a number"},
      {5, "3,a,b,0,0,0,0,1E+39,0,0,0", 5, "plot_color \"1E+39\": Overflow"},
      {5, "3,\"say \"\"hi\"\"\",b,0,0,0,0,0,0,0,0", 5, "short_name holds a double quote"},
      {5, "3,a,\"two\nlines\",0,0,0,0,0,0,0,0", 5, "long_name holds a double quote, a line break"},
      {5, "3,a,b\x1a,0,0,0,0,0,0,0,0", 5, "long_name holds"},
      {5, "3,\"a,b,0,0,0,0,0,0,0,0", 5, "not closed"},
      {5, "3,a,\u2603,0,0,0,0,0,0,0,0", 5,
       "long_name holds U+2603, a character code page 437 has no byte for"},
      {5, "3,\370C,b,0,0,0,0,0,0,0,0", 5, "short_name is not UTF-8 text"},
      {5, "3,a,b,nan,0,0,0,0,0,0,0", 5,
       "offset_volts \"nan\": a constants file cannot hold NaN or an infinity"},
      {5, "3,a,b,0,-inf,0,0,0,0,0,0", 5, "scale_factor \"-inf\": a constants file cannot hold"},
      {5, "3,a,b,0,0,0,0,0, INF,0,0", 5, "current_reading \" INF\": a constants file cannot"},
      {1, "channel,short_name,long_name", 1, "the first line must be the header"},
      {1, "", 1, "the first line must be the header"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    // A fresh copy for each case keeps one bad row from hiding the next.
    auto lines = valid;
    lines[static_cast<std::size_t>(c.replaced_line - 1)] = c.row;
    try {
      TableFromCsv(JoinLines(lines, "\r\n"), "bad.csv");
      // Reached only when nothing was thrown. It records the failure and lets the remaining cases
      // run.
      ADD_FAILURE() << "accepted";
    } catch (const RuntimeError& error) {
      EXPECT_EQ(error.Code(), ErrorCode::Refused);
      EXPECT_EQ(error.File(), "bad.csv");
      EXPECT_EQ(error.Line(), c.error_line);
      // Only a part of the message is compared, so a case can give just the words that set it
      // apart.
      EXPECT_NE(std::string(error.Message()).find(c.detail), std::string::npos) << error.Message();
    }
  }
}

TEST(TableFromCsv, TakesUtf8WithOrWithoutAByteOrderMark) {
  const std::string csv = ConstantsCsv(AwkwardTable());
  EXPECT_EQ(TableFromCsv(csv, "T.csv"), AwkwardTable());
  // The three bytes are the UTF-8 byte order mark. Left in place they would become part of the
  // first line, which would then no longer equal the header.
  EXPECT_EQ(TableFromCsv("\xEF\xBB\xBF" + csv, "T.csv"), AwkwardTable());
}

TEST(TableFromCsv, KeepsNamesTooLongForTheChannelWindowsWithAWarning) {
  auto lines = SplitLines(ConstantsCsv(ChannelTable{}), "\r\n");
  const std::string long41(41, 'L');
  lines[4] = "3,SEVEN77," + long41 + ",0,0,0,0,0,0,0,0";  // at the limits
  lines[5] = "4,EIGHT888," + long41 + "L,0,0,0,0,0,0,0,0";
  // Seven degree signs take 14 bytes in UTF-8, so a limit counted in bytes would warn here.
  lines[6] = "5,\u00B0\u00B0\u00B0\u00B0\u00B0\u00B0\u00B0,b,0,0,0,0,0,0,0,0";  // 7 characters
  std::vector<std::string> warnings;
  const ChannelTable table = TableFromCsv(JoinLines(lines, "\r\n"), "T.csv", &warnings);
  // Comparing the whole list also proves that channels 3 and 5 gave no warning.
  EXPECT_EQ(warnings,
            (std::vector<std::string>{
                "T.csv:6: short_name has 8 characters; the channel windows edit at most 7",
                "T.csv:6: long_name has 42 characters; the channel windows edit at most 41"}));
  EXPECT_EQ(table[4].ShortSymbolName, "EIGHT888");
  EXPECT_EQ(table[4].LongSymbolName, long41 + "L");
}

TEST(TableFromCsv, RefusesMissingChannelsAfterTheLastRow) {
  auto lines = SplitLines(ConstantsCsv(ChannelTable{}), "\r\n");
  // With the header at index 0, channel 8 is at index 9.
  lines.erase(lines.begin() + 9);  // channel 8
  const struct {
    std::string csv;
    std::string located;
  } cases[] = {
      {JoinLines(lines, "\r\n"), "T.csv: no row for channel 8"},
      {std::string(kConstantsCsvHeader), "T.csv: no row for channel 0 (128 channels have none)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.located);
    try {
      TableFromCsv(c.csv, "T.csv");
      ADD_FAILURE() << "accepted";
    } catch (const RuntimeError& error) {
      // The full text is compared, which shows that no line number is given: a missing row has no
      // line to point to. When several channels are missing, the first is named and the number of
      // them follows.
      EXPECT_EQ(error.Located(), c.located);
    }
  }
}

class ConstantsCommands : public ::testing::Test {
 protected:
  std::string PathOf(std::string_view name) const { return (dir_ / name).string(); }

  // GoogleTest builds a new fixture for each test, so each one starts with an empty directory and
  // leaves nothing to the next.
  testing::TempDirectory dir_;
};

TEST_F(ConstantsCommands, ExportThenImportReproducesTheFileByteForByte) {
  // The expected bytes come straight from the table, so the code page 437 names, the NUL and every
  // number must survive the way through UTF-8 text and back.
  const std::string content = channels::ConstantsFileContent(AwkwardTable());
  dir_.Write("RIG.CON", content);
  testing::StringOutput csv;
  app::ExportConstants(PathOf("RIG.CON"), csv);
  // The export must also close its output, not just write to it.
  EXPECT_TRUE(csv.finished);
  dir_.Write("rig.csv", csv.text);
  app::ImportConstants(PathOf("rig.csv"), PathOf("NEW.CON"));
  EXPECT_EQ(dir_.Read("NEW.CON"), content);
}

TEST_F(ConstantsCommands, ARefusedImportWritesNothing) {
  auto lines = SplitLines(ConstantsCsv(ChannelTable{}), "\r\n");
  lines[100] = "98,a,b,0,0,0,0,x,0,0,0";
  dir_.Write("bad.csv", JoinLines(lines, "\r\n"));
  dir_.Write("OLD.CON", "old");
  // One target exists and must keep its content; the other does not and must not appear.
  for (const std::string target : {"OLD.CON", "NEW.CON"}) {
    SCOPED_TRACE(target);
    EXPECT_THROW(app::ImportConstants(PathOf("bad.csv"), PathOf(target)), RuntimeError);
    // The full listing would also show a temporary file left behind. Names sort by byte value, so
    // capitals come before small letters.
    EXPECT_EQ(dir_.Listing(), (std::vector<std::string>{"OLD.CON", "bad.csv"}));
    EXPECT_EQ(dir_.Read("OLD.CON"), "old");
  }
}

TEST_F(ConstantsCommands, AMissingInputIsFileNotFound) {
  testing::StringOutput csv;
  try {
    app::ExportConstants(PathOf("NONE.CON"), csv);
    ADD_FAILURE() << "accepted";
  } catch (const RuntimeError& error) {
    EXPECT_EQ(error.Code(), ErrorCode::FileNotFound);
    EXPECT_EQ(error.File(), PathOf("NONE.CON"));
  }
  // A failed export must not finish its output, or the empty result would pass for a complete one.
  EXPECT_FALSE(csv.finished);
}

// The units and limits travel as three more columns: export with --units, import makes the .LIM
// beside the constants file; both files come back byte for byte.
TEST_F(ConstantsCommands, UnitsAndLimitsTravelAsColumnsAndComeBackBesideTheFile) {
  const std::string content = channels::ConstantsFileContent(AwkwardTable());
  // The rows cover a unit with both limits, a unit outside ASCII with none, a low limit alone, and
  // a high limit without a unit.
  const std::string limits = "channel,unit,low,high\n0,K,1.4,1.7\n3,°C,,\n64,W,-0.5,\n127,,,2\n";
  dir_.Write("RIG.CON", content);
  dir_.Write("RIG.LIM", limits);
  testing::StringOutput csv;
  app::ExportConstants(PathOf("RIG.CON"), csv, true);
  const auto lines = SplitLines(csv.text, "\r\n");
  EXPECT_EQ(lines[0], std::string(kConstantsCsvHeader) + ",unit,low,high");
  EXPECT_TRUE(lines[1].ends_with(",K,1.4,1.7")) << lines[1];
  EXPECT_TRUE(lines[2].ends_with(",8,,,")) << lines[2];  // spare7 8, no unit, no limits
  dir_.Write("rig.csv", csv.text);
  app::ImportConstants(PathOf("rig.csv"), PathOf("NEW.CON"));
  EXPECT_EQ(dir_.Read("NEW.CON"), content);
  // The limits file takes its name from the target, NEW.CON, and not from rig.csv.
  EXPECT_EQ(dir_.Read("NEW.LIM"), limits);

  // Without --units the CSV is as it was, and its import leaves no limits file.
  testing::StringOutput plain;
  app::ExportConstants(PathOf("RIG.CON"), plain);
  EXPECT_EQ(SplitLines(plain.text, "\r\n")[0], kConstantsCsvHeader);
  dir_.Write("plain.csv", plain.text);
  app::ImportConstants(PathOf("plain.csv"), PathOf("PLAIN.CON"));
  // PLAIN.LIM is missing from this list, which is what shows that no limits file was made.
  EXPECT_EQ(dir_.Listing(), (std::vector<std::string>{"NEW.CON", "NEW.LIM", "PLAIN.CON", "RIG.CON",
                                                      "RIG.LIM", "plain.csv", "rig.csv"}));
}

TEST_F(ConstantsCommands, ABadUnitOrLimitRefusesTheImportWithItsLine) {
  auto lines = SplitLines(ConstantsCsv(ChannelTable{}, nullptr), "\r\n");
  lines[0] += ",unit,low,high";
  // Three empty fields bring each row from 11 to 14, the number the longer header calls for, so
  // that only the replaced row is at fault.
  for (std::size_t row = 1; row < lines.size(); ++row) lines[row] += ",,,";
  const struct {
    std::string row;
    std::string located;
  } cases[] = {
      {"13,,,0,0,0,0,0,0,0,0,K,2,1", ":15: the low limit is above the high limit"},
      {"13,,,0,0,0,0,0,0,0,0,K,x,", ":15: the low limit \"x\" is not a finite number"},
      {"13,,,0,0,0,0,0,0,0,0,\"a,b\",,", ":15: the unit \"a,b\" holds a control character"},
      {"13,,,0,0,0,0,0,0,0,0,K,1", ":15: 14 fields expected, found 13"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    auto bad = lines;
    bad[14] = c.row;
    dir_.Write("bad.csv", JoinLines(bad, "\r\n"));
    try {
      app::ImportConstants(PathOf("bad.csv"), PathOf("NEW.CON"));
      ADD_FAILURE() << "accepted";
    } catch (const RuntimeError& error) {
      // The located text begins with the path in the temporary directory, which changes from run
      // to run, so only the part from the line number on is compared.
      EXPECT_NE(error.Located().find(c.located), std::string::npos) << error.Located();
    }
    // Neither the constants file nor its limits file may be written, even though the fault lies
    // only in the limits columns.
    EXPECT_EQ(dir_.Listing(), std::vector<std::string>{"bad.csv"});
  }
  // A constants file on standard output has no side for the limits file.
  dir_.Write("units.csv", JoinLines(lines, "\r\n"));
  // Every unit and limit here is blank, so the columns alone are enough for the refusal.
  EXPECT_THROW(app::ImportConstants(PathOf("units.csv"), "-"), RuntimeError);
}

}  // namespace
}  // namespace veltrane::tables
