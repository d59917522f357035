// SPDX-License-Identifier: MIT
// Data files made by the rig model: repeatable, on the tick grid, and read back by the program's
// own computations as the rig's volts with an energy balance that closes.
#include "simulate/simulate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "channels/constants_file.h"
#include "platform/runtime/runtime_error.h"
#include "records/scan_computations.h"
#include "records/unpack_data_record.h"
#include "support/data_records.h"
#include "support/temp_directory.h"

namespace veltrane::simulate {
namespace {

using channels::ChannelRecord;
using channels::ChannelTable;
using records::DataRecord;

using testing::RecordsOf;

// Makes data files from a record count, a seed, an interval and perhaps a constants file, and
// checks them as bytes, as records and as physical values. The fixture writes a file into a
// temporary directory, keeps its bytes and returns the decoded records. Counts are turned back
// into values with tables of one scale and offset, such as this function builds. The last test
// sends a long run through unpacking and the scan computation, to see that heat in and heat out
// agree.
ChannelTable TableOfScale(float scale, float offset) {
  ChannelTable table;
  for (int channel = 0; channel < channels::kConverterInputCount; ++channel) {
    table[channel].ScaleFactor = scale;
    table[channel].OffsetVolts = offset;
  }
  return table;
}

class Simulate : public ::testing::Test {
 protected:
  // Each call writes a new file, run0.dat, run1.dat and so on, and replaces bytes_ with its
  // content.
  std::vector<DataRecord> Made(std::int64_t count, std::uint64_t seed, std::int16_t interval = 60,
                               const std::string& constants = "") {
    const std::string name = "run" + std::to_string(made_++) + ".dat";
    SimulateDataFile({(dir_ / name).string(), count, seed, constants, interval});
    bytes_ = dir_.Read(name);
    return RecordsOf(bytes_);
  }

  testing::TempDirectory dir_;
  std::string bytes_;
  int made_ = 0;
};

TEST_F(Simulate, IsTheSameForASeedAndDiffersForAnother) {
  Made(200, 7);
  // A copy, because the next call overwrites bytes_.
  const std::string first = bytes_;
  Made(200, 7);
  EXPECT_EQ(bytes_, first);
  Made(200, 8);
  EXPECT_NE(bytes_, first);
  EXPECT_EQ(first.size(), 200 * records::kDataRecordLength);
  EXPECT_TRUE(Made(0, 7).empty());
}

TEST_F(Simulate, RecordsStepOnTheTickGridWithDateAndTimeFromTheFirstMorningOfJune) {
  const std::vector<DataRecord> day = Made(20, 1, 3600);
  ASSERT_EQ(day.size(), 20U);
  for (std::size_t n = 0; n < day.size(); ++n) {
    SCOPED_TRACE(n);
    // The elapsed time of the first record is already one interval, 3600, while its clock reads
    // 08:00:00. Record 16 comes 16 hours later, at midnight of the next day.
    EXPECT_EQ(day[n].ElapsedSeconds, 3600 * static_cast<int>(n + 1));
    EXPECT_NEAR(day[n].GasValue, 5.0, 8.0 / 70.0);
  }
  EXPECT_EQ(day[0].date + " " + day[0].time, "06-01-1992 08:00:00");
  EXPECT_EQ(day[1].date + " " + day[1].time, "06-01-1992 09:00:00");
  EXPECT_EQ(day[16].date + " " + day[16].time, "06-02-1992 00:00:00");
  EXPECT_EQ(day[0].comment.rfind("Start of run", 0), 0U);
  EXPECT_EQ(day[0].comment.back(), ' ');  // padded with blanks
}

TEST_F(Simulate, TheOperatorChangesAHeaterNowAndThenAndNotesIt) {
  const std::vector<DataRecord> day = Made(500, 1);
  int changes = 0;
  for (std::size_t n = 1; n < day.size(); ++n) {
    // The cell current stays at 1.25 A (0.125 V on its shunt) whatever the heaters do.
    EXPECT_NEAR(day[n].channel33_value, 0.125F, 0.001F) << n;
    // The comment stays the same from record to record until a heater is changed, so a new text
    // marks a change.
    if (day[n].comment == day[n - 1].comment) continue;
    ++changes;
    EXPECT_EQ(day[n].comment.rfind("Heater ", 0), 0U) << day[n].comment;
    // The three heater counts are added up because the change may be in any one of them.
    EXPECT_NE(day[n].counts[43] + day[n].counts[44] + day[n].counts[41],
              day[n - 1].counts[43] + day[n - 1].counts[44] + day[n - 1].counts[41]);
  }
  EXPECT_GE(changes, 3);
  EXPECT_LE(changes, 15);
}

TEST_F(Simulate, CountsGiveTheSameValuesWhateverTheConstants) {
  // Another scale and offset: the counts differ from those of the plain run, but the values they
  // stand for must not.
  channels::ChannelTable scaled = TableOfScale(20.0F, 3.0F);
  scaled[7].ScaleFactor = 0.0F;  // no count makes a difference: the count is 0
  dir_.Write("SCALED.CON", channels::ConstantsFileContent(scaled));
  const std::vector<DataRecord> plain = Made(50, 3);
  const std::vector<DataRecord> other = Made(50, 3, 60, (dir_ / "SCALED.CON").string());
  const ChannelTable ten = TableOfScale(10.0F, 0.0F);
  for (std::size_t n = 0; n < plain.size(); ++n) {
    for (int channel = 0; channel < channels::kConverterInputCount; ++channel) {
      SCOPED_TRACE(std::to_string(n) + " channel " + std::to_string(channel));
      const auto index = static_cast<std::size_t>(channel);
      if (channel == 7) {
        EXPECT_EQ(other[n].counts[index], 0);
        continue;
      }
      // Half a count of each conversion apart at most.
      EXPECT_NEAR(ValueOfCount(other[n].counts[index], scaled[channel]),
                  ValueOfCount(plain[n].counts[index], ten[channel]),
                  (10.0 + 20.0) / 65536.0 + 1e-6);
    }
    // The recorded value is the one its own rounded count gives, not the model's value before
    // rounding.
    EXPECT_EQ(other[n].channel33_value, ValueOfCount(other[n].counts[33], scaled[33]));
  }
}

// The count is (value + offset) / scale x 32768, rounded and held to -32768 through 32767. A value
// of 0 with offset 1 and scale 10 gives 3276.8 and so 3277, while 12 at scale 10 would give
// 39321.6 and stops at 32767. The values 0.00015 and 0.00016 lie on the two sides of half a count.
// A scale of 0 gives count 0.
TEST(CountForValue, IsTheNearestCountOfTheConversionHeldToSixteenBits) {
  const struct {
    double value;
    float scale;
    float offset;
    std::int16_t count;
  } cases[] = {
      {5.0, 10.0F, 0.0F, 16384},    {-10.0, 10.0F, 0.0F, -32768}, {12.0, 10.0F, 0.0F, 32767},
      {-20.0, 10.0F, 0.0F, -32768}, {0.00015, 10.0F, 0.0F, 0},    {0.00016, 10.0F, 0.0F, 1},
      {0.0, 10.0F, 1.0F, 3277},     {25.0, 100.0F, -20.0F, 1638}, {1.0, 0.0F, 0.0F, 0},
      {1.0, -10.0F, 0.0F, -3277},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.value) + " at scale " + std::to_string(c.scale) + " offset " +
                 std::to_string(c.offset));
    ChannelRecord row;
    row.ScaleFactor = c.scale;
    row.OffsetVolts = c.offset;
    EXPECT_EQ(CountForValue(c.value, row), c.count);
  }
}

TEST_F(Simulate, ARunWhoseClockWouldPassThirtyTwoBitsIsRefusedBeforeAnyFile) {
  try {
    // The division drops its remainder, so this is the smallest count that is too large: 35791395
    // records x 60 seconds = 2147483700, which is 53 above the limit.
    Made(2147483647 / 60 + 1, 1);
    FAIL() << "no error";
  } catch (const runtime::RuntimeError& error) {
    EXPECT_EQ(error.Code(), runtime::ErrorCode::Refused);
    EXPECT_NE(error.Located().find("run0.dat: the run clock would pass"), std::string::npos)
        << error.Located();
  }
  // The refusal comes before the file is created, so not even an empty one is left.
  EXPECT_TRUE(std::filesystem::is_empty(dir_.Path()));
}

// The program's own energy balance over a simulated day: the refrigerator and the cell's warming
// account for the heater power within a few per cent, so the joule sum wanders but does not run
// off.
TEST_F(Simulate, TheProgramsEnergyBalanceOfADayCloses) {
  channels::ChannelConfiguration config;
  config.table = TableOfScale(10.0F, 0.0F);
  settings::RunSettings settings;
  settings::SetStartValues(settings);
  // Lives through the whole loop, since the joules out of a scan depend on channel 13 in the scan
  // before.
  records::ScanState state;
  io::SilentSpeaker speaker;
  double joules_in = 0.0;
  float first_sum = 0.0F;
  for (const DataRecord& record : Made(500, 11)) {
    // Has to come before the computation, which works on the counts this puts into the table.
    records::UnpackDataRecord(record, settings, config);
    records::ComputeScanValues(config, state, settings, speaker);
    // The first scan takes all of channel 13 as a change, so its heat out says nothing about the
    // balance. It serves as the starting point of the sum and is left out of the totals.
    if (record.ElapsedSeconds == 60) {
      first_sum = config.history.At(channels::kJouleSumChannel, 0);  // includes 1950 x V13
      continue;
    }
    joules_in += state.JoulesIn;
    EXPECT_NEAR(state.JoulesOut, state.JoulesIn, 0.1 * state.JoulesIn) << record.ElapsedSeconds;
  }
  const double wander_kj = config.history.At(channels::kJouleSumChannel, 0) - first_sum;
  // The 499 scans after the first must average more than 100 J, so that the balance cannot close
  // merely because there is no heat.
  EXPECT_GT(joules_in / 499, 100.0);
  // The joule sum is in kilojoules, hence the division by 1000: it may drift by less than 2 per
  // cent of the heat put in.
  EXPECT_LT(std::abs(wander_kj), 0.02 * joules_in / 1000);
}

}  // namespace
}  // namespace veltrane::simulate
