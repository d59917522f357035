// SPDX-License-Identifier: MIT
#include "records/data_record.h"

#include <gtest/gtest.h>

#include <cstring>

namespace veltrane::records {
namespace {

// A record laid out byte by byte, as a data file holds it.
DataRecordBytes HandBuiltRecord() {
  DataRecordBytes bytes{};
  std::memcpy(bytes.data(), "06-01-1992", 10);
  std::memcpy(bytes.data() + 10, "13:45:10", 8);
  // The blanks go in before the text; the other way round they would wipe it out.
  std::memset(bytes.data() + 18, ' ', 80);
  std::memcpy(bytes.data() + 18, "heater on", 9);
  // The least significant byte comes first: 0x0E10 is 14 * 256 + 16 = 3600.
  const std::uint8_t elapsed[] = {0x10, 0x0E, 0x00, 0x00};  // 3600
  const std::uint8_t gas[] = {0x00, 0x00, 0xA0, 0x40};      // 5.0F
  const std::uint8_t ch33[] = {0x00, 0x00, 0x20, 0xC1};     // -10.0F
  std::memcpy(bytes.data() + 98, elapsed, 4);
  std::memcpy(bytes.data() + 102, gas, 4);
  std::memcpy(bytes.data() + 106, ch33, 4);
  // The first and last of the 32 reserved bytes, 110 to 141, are marked so that a shift at either
  // end shows.
  bytes[110] = 0xAA;  // reserved bytes survive a round trip
  bytes[141] = 0x55;
  const std::uint8_t count0[] = {0x00, 0x40};   // 16384
  const std::uint8_t count1[] = {0x00, 0x80};   // -32768
  const std::uint8_t count63[] = {0xFF, 0xFF};  // -1
  std::memcpy(bytes.data() + 142, count0, 2);
  std::memcpy(bytes.data() + 144, count1, 2);
  // Count n starts at 142 + 2n, which puts count 63 at byte 268.
  std::memcpy(bytes.data() + 142 + 126, count63, 2);
  return bytes;
}

TEST(DataRecord, DecodesEveryFieldAtItsOffset) {
  const DataRecord record = DecodeDataRecord(HandBuiltRecord());
  EXPECT_EQ(record.date, "06-01-1992");
  EXPECT_EQ(record.time, "13:45:10");
  // The field keeps its full width on decoding: 9 characters of text and 71 blanks make 80.
  EXPECT_EQ(record.comment, "heater on" + std::string(71, ' '));
  EXPECT_EQ(record.ElapsedSeconds, 3600);
  EXPECT_EQ(record.GasValue, 5.0F);
  EXPECT_EQ(record.channel33_value, -10.0F);
  EXPECT_EQ(record.counts[0], 16384);
  EXPECT_EQ(record.counts[1], -32768);
  EXPECT_EQ(record.counts[2], 0);
  EXPECT_EQ(record.counts[63], -1);
  EXPECT_EQ(record.reserved[0], 0xAA);
  EXPECT_EQ(record.reserved[31], 0x55);
}

TEST(DataRecord, DecodingIntoAUsedRecordLeavesNothingOfTheOldOne) {
  DataRecord record = DecodeDataRecord(HandBuiltRecord());
  // Decoding into an existing record must overwrite each field, including texts, counts and
  // reserved bytes, or values of the previous record would show up in the next.
  DecodeDataRecord(DataRecordBytes{}, record);
  EXPECT_EQ(record, DecodeDataRecord(DataRecordBytes{}));
}

TEST(DataRecord, EncodesBackToTheSameBytes) {
  EXPECT_EQ(EncodeDataRecord(DecodeDataRecord(HandBuiltRecord())), HandBuiltRecord());
}

TEST(DataRecord, AllZeroBytesGiveTheEmptyRecordOfAReadPastTheEnd) {
  const DataRecord record = DecodeDataRecord(DataRecordBytes{});
  // Zero bytes in a text stay as NUL characters; they are neither trimmed nor turned into blanks.
  EXPECT_EQ(record.comment, std::string(80, '\0'));
  EXPECT_EQ(record.ElapsedSeconds, 0);
  EXPECT_EQ(record.GasValue, 0.0F);
  for (std::int16_t count : record.counts) EXPECT_EQ(count, 0);
}

TEST(DataRecord, EncodePadsShortTextsWithBlanksAndCutsLongOnes) {
  DataRecord record;
  record.date = "1-2-93";
  // The time field holds 8 characters, so the rest is dropped, while the 6-character date gains 4
  // blanks to fill its 10.
  record.time = "12:00:00 and more";
  record.comment = "";
  const DataRecord back = DecodeDataRecord(EncodeDataRecord(record));
  EXPECT_EQ(back.date, "1-2-93    ");
  EXPECT_EQ(back.time, "12:00:00");
  EXPECT_EQ(back.comment, std::string(80, ' '));
}

}  // namespace
}  // namespace veltrane::records
