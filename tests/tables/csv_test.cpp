// SPDX-License-Identifier: MIT
#include "tables/csv.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/runtime/runtime_error.h"
#include "tables/csv_writer.h"

namespace veltrane::tables {
namespace {

using runtime::ErrorCode;
using runtime::RuntimeError;

// Gives CSV text to a CsvReader and checks the fields, the line each row starts on and the refusal
// of broken quoting. ReadAll calls Next until it returns false and collects a copy of each record.
// An error thrown by the reader passes straight through it, so the rows gathered before a broken
// one are lost to the caller.
std::vector<CsvRecord> ReadAll(std::string_view content) {
  CsvReader reader(content, "T.csv");
  std::vector<CsvRecord> rows;
  CsvRecord record;
  while (reader.Next(record)) rows.push_back(record);
  return rows;
}

TEST(CsvReader, ReadsRowsWithTheLineEachStartsOn) {
  const auto rows = ReadAll("a,b\r\n\"multi\nline\",\"q\"\"d\"\n,\n\"x\r\ny\",last");
  ASSERT_EQ(rows.size(), 4U);
  EXPECT_EQ(rows[0].line, 1);
  EXPECT_EQ(rows[0].fields, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(rows[1].line, 2);
  EXPECT_EQ(rows[1].fields, (std::vector<std::string>{"multi\nline", "q\"d"}));
  EXPECT_EQ(rows[2].line, 4);
  EXPECT_EQ(rows[2].fields, (std::vector<std::string>{"", ""}));
  EXPECT_EQ(rows[3].line, 5);
  EXPECT_EQ(rows[3].fields, (std::vector<std::string>{"x\r\ny", "last"}));
}

TEST(CsvReader, AFinalLineEndMakesNoExtraRow) {
  for (const std::string content : {"a\r\nb", "a\r\nb\r\n", "a\nb\n"}) {
    SCOPED_TRACE(content);
    const auto rows = ReadAll(content);
    ASSERT_EQ(rows.size(), 2U);
    EXPECT_EQ(rows[1].fields, std::vector<std::string>{"b"});
  }
  EXPECT_TRUE(ReadAll("").empty());
}

TEST(CsvReader, ReadsBackWhatCsvRowWrote) {
  const std::vector<std::string> fields = {"", " lead", "a,\"b\"", "two\r\nlines", "\xE6", "end "};
  const auto rows = ReadAll(CsvRow(fields) + CsvRow({"next"}));
  ASSERT_EQ(rows.size(), 2U);
  EXPECT_EQ(rows[0].fields, fields);
  EXPECT_EQ(rows[1].line, 3);
}

TEST(CsvReader, RefusesBrokenQuotingWithItsLine) {
  const struct {
    std::string content;
    int line;
    std::string detail;
  } cases[] = {
      {"a\nb,\"open\nstill open", 2, "not closed"},
      {"a\n\"x\ny\"z,1", 3, "follows the closing quote"},
      {"a\nb\nsay \"hi\"", 3, "not quoted"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.content);
    try {
      ReadAll(c.content);
      ADD_FAILURE() << "accepted";
    } catch (const RuntimeError& error) {
      EXPECT_EQ(error.Code(), ErrorCode::Refused);
      EXPECT_EQ(error.File(), "T.csv");
      EXPECT_EQ(error.Line(), c.line);
      EXPECT_NE(std::string(error.Message()).find(c.detail), std::string::npos) << error.Message();
    }
  }
}

}  // namespace
}  // namespace veltrane::tables
