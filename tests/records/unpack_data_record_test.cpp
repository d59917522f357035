// SPDX-License-Identifier: MIT
#include "records/unpack_data_record.h"

#include <gtest/gtest.h>

#include <string>

namespace veltrane::records {
namespace {

// Copies a decoded record into the run settings and the channel tables and checks where the fields
// land. Comment, elapsed time and gas value go to the settings, the counts to the readings of the
// first 64 channels, and the channel 33 value to the history. The second test does the same with a
// record of zero bytes, over values left from before.
TEST(UnpackDataRecord, MovesEachFieldToItsPlace) {
  DataRecord record;
  record.date = "06-01-1992";
  record.time = "13:45:10";
  record.comment = "heater on" + std::string(71, ' ');
  record.ElapsedSeconds = 3600;
  record.GasValue = 5.25F;
  record.channel33_value = -10.5F;
  for (int n = 0; n < channels::kConverterInputCount; ++n) {
    // From -16000 to 15500 in steps of 500, all different and within 16 bits, so that two swapped
    // channels would show.
    record.counts[static_cast<std::size_t>(n)] = static_cast<std::int16_t>(n * 500 - 16000);
  }
  // The lowest 16-bit count. It replaces 15500, so channel 63 is left out of the loop below and
  // checked separately.
  record.counts[63] = -32768;

  settings::RunSettings settings;
  channels::ChannelConfiguration config;
  config.table[64].CurrentReading = 3.0F;
  UnpackDataRecord(record, settings, config);

  EXPECT_EQ(settings.CommentText, record.comment);
  EXPECT_EQ(settings.CommentText.size(), 80U);
  EXPECT_EQ(settings.ElapsedSeconds, 3600);
  EXPECT_EQ(settings.GasValue, 5.25F);
  EXPECT_EQ(config.history.At(33, 0), -10.5F);
  for (int n = 0; n < 63; ++n) {
    SCOPED_TRACE(n);
    EXPECT_EQ(config.table[n].CurrentReading, static_cast<float>(n * 500 - 16000));
  }
  EXPECT_EQ(config.table[63].CurrentReading, -32768.0F);
  EXPECT_EQ(config.table[64].CurrentReading, 3.0F);  // only the 64 counts are unpacked
}

TEST(UnpackDataRecord, ARecordPastTheEndGivesZerosAndACommentOfZeroBytes) {
  const DataRecord record = DecodeDataRecord(DataRecordBytes{});
  settings::RunSettings settings;
  // This and the reading below are stale values, which the zeros of the record must replace.
  settings.ElapsedSeconds = 120;
  channels::ChannelConfiguration config;
  config.table[0].CurrentReading = 9.0F;
  UnpackDataRecord(record, settings, config);
  // Eighty zero bytes, neither an empty string nor blanks.
  EXPECT_EQ(settings.CommentText, std::string(80, '\0'));
  EXPECT_EQ(settings.ElapsedSeconds, 0);
  EXPECT_EQ(settings.GasValue, 0.0F);
  EXPECT_EQ(config.table[0].CurrentReading, 0.0F);
}

}  // namespace
}  // namespace veltrane::records
