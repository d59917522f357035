// SPDX-License-Identifier: MIT
#include "records/scan_computations.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "records/data_record.h"

namespace veltrane::records {
namespace {

// Runs the scan computation on tables filled by hand and checks the values, energies and tones
// that come out. A Rig holds the channel tables, the running state, the settings and this speaker,
// which notes tones in the order they sound. A test sets readings, computes one scan and reads
// slot 0 of the history. The state and the history carry over from scan to scan, so the order and
// number of computations are part of each expected result.
class RecordingSpeaker final : public io::Speaker {
 public:
  void Bell() override { ++bells; }
  void Tone(int frequency_hz, double ticks) override { tones.emplace_back(frequency_hz, ticks); }
  std::vector<std::pair<int, double>> tones;
  int bells = 0;
};

// A fresh program's tables: every count 0, scale factor 1 and offset 0 unless a case says
// otherwise.
struct Rig {
  Rig() {
    // The joules of a scan are watts times this interval, hence the factor 60 in the expected
    // energies.
    settings.DisplayInterval = 60;
    settings.RefrigPwr = settings::kStartRefrigPwr;
    for (int channel = 0; channel < channels::kConverterInputCount; ++channel)
      config.table[channel].ScaleFactor = 1.0F;
  }

  // Makes the next computation give channel `channel` the value `value` (a multiple of 1/4 within
  // 8000, so that the count and the conversion are exact).
  void SetValue(int channel, float value) {
    // A value is count / 32768 x scale - offset, so this scale makes one count worth 1/4: for 3
    // the count is 12, and 12 / 32768 x 8192 = 3. The offset must still be 0. The reading stays
    // for later computations until it is set again.
    config.table[channel].ScaleFactor = 8192.0F;
    config.table[channel].CurrentReading = value * 4.0F;
  }

  void Compute() { ComputeScanValues(config, state, settings, speaker); }
  float Current(int channel) const { return config.history.At(channel, 0); }

  channels::ChannelConfiguration config;
  ScanState state;
  settings::RunSettings settings;
  RecordingSpeaker speaker;
};

class ScanComputation : public ::testing::Test, protected Rig {};

TEST_F(ScanComputation, CountsBecomeValuesWithScaleAndOffset) {
  struct Case {
    float count, scale, offset, value;
  };
  // The offset is subtracted: 8192 / 32768 x 4 - 0.25 = 0.75, and an offset of -2 adds 2. The
  // lowest count reaches full scale exactly, the highest stops one count short of it.
  const Case cases[] = {
      {16384.0F, 10.0F, 0.0F, 5.0F},
      {-32768.0F, 10.0F, 0.0F, -10.0F},
      {32767.0F, 10.0F, 0.0F, static_cast<float>(32767.0 / 32768.0 * 10.0)},
      {8192.0F, 4.0F, 0.25F, 0.75F},
      {-1.0F, 3.0F, -2.0F, static_cast<float>(-1.0 / 32768.0 * 3.0 + 2.0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "count " << c.count << " scale " << c.scale << " offset " << c.offset);
    config.table[7].CurrentReading = c.count;
    config.table[7].ScaleFactor = c.scale;
    config.table[7].OffsetVolts = c.offset;
    Compute();
    EXPECT_EQ(Current(7), c.value);
  }
}

TEST_F(ScanComputation, AllCountsZeroGiveMinusTheOffsets) {
  for (int channel = 0; channel < channels::kConverterInputCount; ++channel) {
    config.table[channel].ScaleFactor = 10.0F;
    // A different offset for each channel, so that a value landing in the wrong channel shows.
    config.table[channel].OffsetVolts = 0.5F + static_cast<float>(channel);
  }
  Compute();
  for (int channel = 0; channel < channels::kConverterInputCount; ++channel) {
    SCOPED_TRACE(channel);
    EXPECT_EQ(Current(channel), -(0.5F + static_cast<float>(channel)));
  }
}

TEST_F(ScanComputation, InputPowerIsTheSumOfTheThreeHeaterTerms) {
  SetValue(43, 3.0F);
  SetValue(44, 5.0F);
  SetValue(41, 7.0F);
  SetValue(55, 1.0F);
  SetValue(16, 2.0F);
  SetValue(8, 3.0F);
  SetValue(18, 4.0F);
  Compute();
  EXPECT_EQ(state.InputPowerTerms[0], 4.0F);   // (V43 - V55) x V16
  EXPECT_EQ(state.InputPowerTerms[1], 12.0F);  // (V44 - V55) x V8
  EXPECT_EQ(state.InputPowerTerms[2], 24.0F);  // (V41 - V55) x V18
  for (std::size_t term = 3; term < state.InputPowerTerms.size(); ++term)
    EXPECT_EQ(state.InputPowerTerms[term], 0.0F);
  // 4 + 12 + 24 = 40 W. The result goes to the history and, below, to the table as well.
  EXPECT_EQ(Current(channels::kInputPowerChannel), 40.0F);
  EXPECT_EQ(config.table[channels::kInputPowerChannel].CurrentReading, 40.0F);
  EXPECT_EQ(config.table[channels::kUndisplayedResultChannel].CurrentReading,
            6.0F);  // (V44 - V43) x V8
  // 40 W over the 60 seconds of the interval.
  EXPECT_EQ(state.JoulesIn, 2400.0F);
}

TEST_F(ScanComputation, JoulesInOfTwoWattsOverSixtySecondsIs120AndEntersTheJouleSum) {
  SetValue(43, 2.0F);
  SetValue(16, 1.0F);
  Compute();
  EXPECT_EQ(Current(channels::kInputPowerChannel), 2.0F);
  EXPECT_EQ(state.JoulesIn, 120.0F);
  EXPECT_EQ(state.JoulesOut, 0.0F);
  // The sum is kept in kilojoules, heat out minus heat in: (0 - 120) / 1000 = -0.12.
  EXPECT_EQ(Current(channels::kJouleSumChannel), -0.12F);
  Compute();
  // The running sum is stored as a float, but the next step is added in double and rounded once.
  // The expected value follows the same path, since -0.12F widened to double is not exactly -0.12.
  const float twice = static_cast<float>(static_cast<double>(-0.12F) - 0.12);
  EXPECT_EQ(Current(channels::kJouleSumChannel), twice);
  EXPECT_EQ(config.table[channels::kJouleSumChannel].CurrentReading, twice);
}

TEST_F(ScanComputation, FirstJoulesOutAddsTheWholeOfChannel13AndLaterOnlyItsChange) {
  SetValue(13, 5.0F);
  Compute();
  // The previous value starts at 0, so the first change is the full 5 and gives 9750 J. The next
  // scan sees 0.5 more and gives 975 J.
  EXPECT_EQ(state.JoulesOut, 1950.0F * 5.0F);
  EXPECT_EQ(state.PreviousValue13, 5.0F);
  SetValue(13, 5.5F);
  Compute();
  EXPECT_EQ(state.JoulesOut, 1950.0F * 0.5F);
  // The reading is the same as in the scan before, so its change and the heat from it are 0.
  Compute();
  EXPECT_EQ(state.JoulesOut, 0.0F);
}

TEST_F(ScanComputation, RefrigeratorTermFollowsV1V5RefrigPwrAndTheInterval) {
  SetValue(1, -1.0F);
  SetValue(5, 2.0F);
  Compute();
  // About 8.259 for V5 = 2. Times a power of 2.0065 and 60 seconds that is about 994 J, positive
  // with V1 at -1. The constants are floats widened to double, as the exact comparison requires.
  const double coefficient = 2.0 * static_cast<double>(0.08113F) + static_cast<double>(8.0966F);
  EXPECT_EQ(
      state.JoulesOut,
      static_cast<float>(coefficient * static_cast<double>(settings::kStartRefrigPwr) * 60.0));
}

TEST_F(ScanComputation, ConstantPowerFillsTheTenAndFiftyScanMeansAndTheSpreadVanishes) {
  constexpr float kPower = 2.5F;
  SetValue(43, kPower);
  SetValue(16, 1.0F);
  for (int scan = 1; scan <= 60; ++scan) {
    SCOPED_TRACE(scan);
    Compute();
    // The divisor is 10 from the first scan on, with zeros in the slots not yet filled: after 3
    // scans the mean is 2.5 x 3 / 10 = 0.75.
    EXPECT_EQ(Current(channels::kTenScanMeanChannel),
              kPower * static_cast<float>(std::min(scan, 10)) / 10.0F);
    EXPECT_EQ(config.table[channels::kTenScanMeanChannel].CurrentReading,
              Current(channels::kTenScanMeanChannel));
    EXPECT_EQ(Current(channels::kFiftyScanMeanChannel),
              kPower * static_cast<float>(std::min(scan, 50)) / 50.0F);
    EXPECT_EQ(config.table[channels::kFiftyScanMeanChannel].CurrentReading,
              Current(channels::kFiftyScanMeanChannel));
    // Before scan 50 the zeros of the empty slots are among the fifty values, so the spread is not
    // yet 0.
    if (scan >= 50) {
      EXPECT_EQ(Current(channels::kFiftyScanSpreadChannel), 0.0F);
    }
  }
}

TEST_F(ScanComputation, SpreadIsThePopulationDeviationOfTheLastFiftyScans) {
  SetValue(16, 1.0F);
  // Fifty scans push the zeros of the fresh history out of the window.
  for (int scan = 0; scan < 50; ++scan) {
    SetValue(43, scan % 2 == 0 ? 1.0F : 3.0F);
    Compute();
  }
  EXPECT_EQ(Current(channels::kFiftyScanMeanChannel), 2.0F);
  // Values of 1 and 3 both lie 1 from the mean of 2, so dividing by 50 gives exactly 1. Dividing
  // by 49 would give about 1.01.
  EXPECT_EQ(Current(channels::kFiftyScanSpreadChannel), 1.0F);
}

// Left for later and worked out together, for every number of scans at once and with every set of
// vectors the processor has, the means and the spread are bit for bit those of each scan worked
// out at once, on power that changes every scan.
TEST(PowerStatistics, LeftForLaterAreThoseWorkedOutAtOnce) {
  for (const VectorSet vectors : {VectorSet::Sse2, VectorSet::Avx, VectorSet::Avx512}) {
    if (!ProcessorHas(vectors)) continue;
    SCOPED_TRACE(static_cast<int>(vectors));
    // Both rigs live through all the scan counts and rounds, so the batches start at many
    // different places in the history.
    Rig later;
    later.SetValue(16, 1.0F);
    Rig at_once;
    at_once.SetValue(16, 1.0F);
    for (int scans = 1; scans <= kMostLaterPowerStatistics; ++scans) {
      SCOPED_TRACE(scans);
      for (int round = 0; round < 12; ++round) {
        for (int scan = 0; scan < scans; ++scan) {
          // A multiple of 1/4 from 0.25 to 21.25, as SetValue needs to be exact. Round 1, scan 2
          // gives 59 % 29 = 1 and so 1.0.
          const float power = static_cast<float>((round * 37 + scan * 11) % 29) * 0.75F + 0.25F;
          later.SetValue(43, power);
          ComputeScanValues(later.config, later.state, later.settings, later.speaker,
                            PowerStatistics::Later);
          at_once.SetValue(43, power);
          at_once.Compute();
        }
        // Fills in the statistics of the last `scans` scans in one go. It has to come before the
        // comparison, since those scans were computed without them.
        ComputeLaterPowerStatistics(later.config, scans, vectors);
        ASSERT_TRUE(later.config.history == at_once.config.history) << "round " << round;
        ASSERT_TRUE(later.config.table == at_once.config.table) << "round " << round;
      }
    }
  }
}

TEST_F(ScanComputation, PowerTermRowsStayZeroAndTheGasRowIsKept) {
  // Values left over on purpose: the computation has to overwrite them with 0, even while there is
  // heater power.
  config.history.At(channels::kPowerTerm6Channel, 0) = 9.0F;
  config.history.At(channels::kPowerTerm5Channel, 0) = 9.0F;
  config.table[channels::kPowerTerm5Channel].CurrentReading = 9.0F;
  config.history.At(70, 0) = 4.5F;
  SetValue(43, 2.0F);
  SetValue(16, 1.0F);
  for (int scan = 0; scan < 3; ++scan) {
    Compute();
    EXPECT_EQ(Current(channels::kPowerTerm6Channel), 0.0F);
    EXPECT_EQ(Current(channels::kPowerTerm5Channel), 0.0F);
    EXPECT_EQ(config.table[channels::kPowerTerm5Channel].CurrentReading, 0.0F);
    EXPECT_EQ(Current(70), 4.5F);
    // The shift copies slot 0 to slot 1 and leaves it in place, and no computation writes this
    // row.
    EXPECT_EQ(config.history.At(70, 1), 4.5F);
  }
}

TEST_F(ScanComputation, RecordedChannel33ValueMovesToSlot1) {
  // The value a record brings is put in slot 0 before the computation. The shift moves it on, and
  // the value converted from the count then takes slot 0.
  config.history.At(33, 0) = 7.25F;
  SetValue(33, 1.0F);
  Compute();
  EXPECT_EQ(config.history.At(33, 1), 7.25F);
  EXPECT_EQ(Current(33), 1.0F);
}

TEST_F(ScanComputation, SoundsALowToneBeforeAndAHighToneAfter) {
  Compute();
  const std::vector<std::pair<int, double>> expected = {{200, 2.0}, {400, 1.0}};
  EXPECT_EQ(speaker.tones, expected);
  EXPECT_EQ(speaker.bells, 0);
}

}  // namespace
}  // namespace veltrane::records
