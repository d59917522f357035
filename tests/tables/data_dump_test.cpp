// SPDX-License-Identifier: MIT
#include "tables/data_dump.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/data_tool/commands.h"
#include "platform/runtime/runtime_error.h"
#include "records/data_record.h"
#include "support/string_output.h"
#include "support/temp_directory.h"

namespace veltrane::tables {
namespace {

using records::DataRecord;
using runtime::ErrorCode;
using runtime::RuntimeError;

// Dumps data files through app::DumpDataFile and compares the whole CSV text with the expected
// rows. The fixture writes RUN1.DAT afresh for each test from TwoAndAHalfRecords, and kRow1 to
// kRow3 spell out what those records must print, so the records and the rows have to be changed
// together. Zeros fills in the runs of counts that are 0. A larger file is dumped with one job and
// with eight to show that the output does not depend on the number of threads.
std::string Zeros(int n) {
  std::string text;
  for (int i = 0; i < n; ++i) text += ",0";
  return text;
}

// Two whole records and the first 150 bytes of a third (its text, numbers and counts 0..3).
std::string TwoAndAHalfRecords() {
  DataRecord first;
  first.date = "06-01-1992";
  first.time = "10:00:00";
  first.comment = "Start, cell A";  // padded with blanks to 80
  first.ElapsedSeconds = 0;
  first.GasValue = 0.1F;
  first.channel33_value = -2.5e-8F;
  first.counts[0] = 1;
  first.counts[1] = -1;
  first.counts[63] = 32767;
  DataRecord second = first;
  // The length is given because a string built from the literal alone would end at the first NUL.
  // The row shows 10:01, so the trailing NULs are dropped.
  second.time = std::string("10:01\0\0\0", 8);
  // The leading blank must survive while the ten NULs vanish, which is why the field comes out
  // quoted in kRow2.
  second.comment = std::string(" say \"go\"") + std::string(10, '\0');
  second.ElapsedSeconds = 60;
  second.GasValue = 3276.8F;
  second.channel33_value = 1e7F;
  second.counts = {};
  second.counts[5] = -32768;
  DataRecord third = second;
  // The single byte E6 must come out as the micro sign U+00B5, so the dump converts the record's
  // text and does not copy its bytes.
  third.comment = "\xE6V";
  third.ElapsedSeconds = -10;
  third.counts = {};
  third.counts[3] = 7;
  third.counts[4] = 9;  // beyond the 150 bytes: reads as 0
  std::string bytes;
  for (const DataRecord& record : {first, second, third}) {
    const auto encoded = records::EncodeDataRecord(record);
    bytes.append(encoded.begin(), encoded.end());
  }
  bytes.resize(2 * records::kDataRecordLength + 150);
  return bytes;
}

// Counts 0 and 1 are followed by 61 zeros for counts 2 to 62, then count 63: 64 in all.
const std::string kRow1 =
    "1,06-01-1992,10:00:00,\"Start, cell A\",0,0.1,-2.5e-08,1,-1" + Zeros(61) + ",32767\r\n";
// Five zeros for counts 0 to 4, the value of count 5, then 58 zeros for counts 6 to 63.
const std::string kRow2 = "2,06-01-1992,10:01,\" say \"\"go\"\"\",60,3276.8,1e+07" + Zeros(5) +
                          ",-32768" + Zeros(58) + "\r\n";
// The 60 zeros after the 7 cover count 4, whose 9 was cut off, up to count 63.
const std::string kRow3 =
    "3,06-01-1992,10:01,\u00B5V,-10,3276.8,1e+07" + Zeros(3) + ",7" + Zeros(60) + "\r\n";

TEST(DataDumpHeader, SpellsOutEveryCount) {
  std::string expected = "record,date,time,comment,elapsed_seconds,gas,ch33_value";
  for (int n = 0; n < 64; ++n) expected += ",count" + std::to_string(n);
  EXPECT_EQ(DataDumpHeader(), expected + "\r\n");
}

class DumpDataFileTest : public ::testing::Test {
 protected:
  void SetUp() override { dir_.Write("RUN1.DAT", TwoAndAHalfRecords()); }
  std::string Dump(const batch::RecordSelection& range) {
    testing::StringOutput out;
    app::DumpDataFile((dir_ / "RUN1.DAT").string(), range, false, 1, out);
    EXPECT_TRUE(out.finished);
    return out.text;
  }

  testing::TempDirectory dir_;
};

TEST_F(DumpDataFileTest, WritesEveryRecordAndThePartialLastOne) {
  EXPECT_EQ(Dump({}), DataDumpHeader() + kRow1 + kRow2 + kRow3);
}

TEST_F(DumpDataFileTest, KeepsToTheRange) {
  // Records are numbered from 1, and without a count the range runs to the end of the file. A
  // count past the end stops at the last record, and a start past the end gives the header alone,
  // not an error. The start of 4000000000000 does not fit in 32 bits, so a position worked out in
  // that width would wrap.
  const struct {
    batch::RecordSelection range;
    std::string rows;
  } cases[] = {
      {{2, std::nullopt, {}, {}}, kRow2 + kRow3},
      {{2, 1, {}, {}}, kRow2},
      {{1, 0, {}, {}}, ""},
      {{3, 100, {}, {}}, kRow3},
      {{4, std::nullopt, {}, {}}, ""},
      {{4000000000000, 5, {}, {}}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "from " << c.range.from << " count " << c.range.count.value_or(-1));
    EXPECT_EQ(Dump(c.range), DataDumpHeader() + c.rows);
  }
}

// Rows printed on other threads come out as one thread prints them: several blocks of rows.
TEST_F(DumpDataFileTest, OneJobAndEightWriteTheSameBytes) {
  std::string bytes;
  for (int n = 0; n < 3000; ++n) {
    records::DataRecord record;
    record.ElapsedSeconds = 60 * n;
    record.comment = "run " + std::to_string(n / 100);
    // The sum reaches 2999 * 37 + 63 * 1001 = 174026, and the cast wraps it into 16 bits, so the
    // counts take both signs.
    for (int c = 0; c < 64; ++c)
      record.counts[static_cast<std::size_t>(c)] = static_cast<std::int16_t>(n * 37 + c * 1001);
    const records::DataRecordBytes encoded = records::EncodeDataRecord(record);
    bytes.append(reinterpret_cast<const char*>(encoded.data()), encoded.size());
  }
  dir_.Write("MANY.DAT", bytes);
  std::string dumps[2];
  for (const int jobs : {1, 8}) {
    testing::StringOutput out;
    app::DumpDataFile((dir_ / "MANY.DAT").string(), {}, false, jobs, out);
    EXPECT_TRUE(out.finished);
    dumps[jobs == 8 ? 1 : 0] = out.text;
  }
  EXPECT_EQ(dumps[1], dumps[0]);
  // The header and 3000 rows. Without this check two dumps cut short in the same way would pass as
  // equal.
  EXPECT_EQ(std::count(dumps[0].begin(), dumps[0].end(), '\n'), 3001);
}

TEST_F(DumpDataFileTest, AMissingFileIsNotCreated) {
  testing::StringOutput out;
  const std::string missing = (dir_ / "NONE.DAT").string();
  try {
    app::DumpDataFile(missing, {}, false, 1, out);
    ADD_FAILURE() << "accepted";
  } catch (const RuntimeError& error) {
    EXPECT_EQ(error.Located(), missing + ": File not found");
  }
  // Opening the file for reading must not leave an empty one behind, and the output must stay
  // unfinished so that a failed dump does not look complete.
  EXPECT_FALSE(std::filesystem::exists(missing));
  EXPECT_FALSE(out.finished);
}

}  // namespace
}  // namespace veltrane::tables
