// SPDX-License-Identifier: MIT
// The tasks of a live rig in a recorded run on the simulated board: the heat programmes' steps in
// the recorded heater channels and the energy balance, the gas tracking's pulses, the fast-gas
// lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "board/ports/registers.h"
#include "frontend_keys.h"
#include "program_fixture.h"
#include "records/data_record.h"

namespace veltrane::testing {
namespace {

constexpr std::size_t kRecordLength = records::kDataRecordLength;
constexpr float kSetVolts[] = {4.0F, 3.0F, 2.5F};  // the sample rig's heaters 1 to 3

class LiveTasks : public ProgramTest {
 public:
  LiveTasks() {
    Operator().SetIdleLimit(0);
    program->recording.Enable();
    std::filesystem::copy_file(std::filesystem::path(VELTRANE_EXAMPLES) / "VTCONS.CON",
                               dir / "VTCONS.CON",
                               std::filesystem::copy_options::overwrite_existing);
    PastWelcome();
    Choose('W', 'n').Answer("1");
  }
  // The heater current's count (channel 16, heater 1) in every record of the run, or another
  // input's.
  std::vector<std::int16_t> HeaterCounts(int input = 16) const {
    const std::string bytes = dir.Read("920601.dat");
    std::vector<std::int16_t> counts;
    for (std::size_t at = 0; at + kRecordLength <= bytes.size(); at += kRecordLength) {
      records::DataRecordBytes one{};
      std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(at), kRecordLength, one.begin());
      counts.push_back(records::DecodeDataRecord(one).counts[static_cast<std::size_t>(input)]);
    }
    return counts;
  }
  // Heater 1's power in record n as a part of its set power (the current goes as the voltage).
  static double PowerPart(std::int16_t count) {
    const double volts = count * 10.0 / 32768.0 / 0.1;
    return volts * volts / (kSetVolts[0] * kSetVolts[0]);
  }
  std::vector<std::int16_t> LatchesNow() const {
    const auto& latches = board.OutputLatches();
    return {latches.begin(), latches.end()};
  }
};

TEST_F(LiveTasks, HiLoStepsTheHeatersAndTheEnergyBalanceEveryBalanceTime) {
  Choose('W', 'c').Answer("600");
  Choose('j', 'h');
  Choose('r', 's');
  std::vector<float> joules_in;
  Operator().Advance(20 * 60 + 5);
  EXPECT_FALSE(Run());
  const std::vector<std::int16_t> counts = HeaterCounts();
  ASSERT_EQ(counts.size(), 20U);
  for (std::size_t n = 0; n < counts.size(); ++n) {
    // Records at 60 s .. 540 s high; 600 s .. 1140 s low; 1200 s high again.
    const double expected = (n + 1) % 20 < 10 ? 1.5 : 0.5;
    EXPECT_NEAR(PowerPart(counts[n]), expected, 0.01) << "record " << n + 1;
  }
  EXPECT_NEAR(program->scan.JoulesIn, 60.0 * 0.1 * (16.0 + 9.0 + 6.25) * 1.5, 0.5)
      << "the energy balance takes in the high level";
  const std::vector<std::int16_t> cell = HeaterCounts(13);
  EXPECT_GT(cell[9], cell[0]) << "the cell warms while the power is high";
  EXPECT_LT(cell[19], cell[9]) << "and cools while it is low";
}

TEST_F(LiveTasks, SawToothRampsAndSwitchingItOffLoadsTheSetVoltagesAgain) {
  Choose('W', 'c').Answer("600");
  Choose('j', 't');
  Choose('r', 's');
  Operator().Advance(10 * 60 + 5).Key(keys::Escape());
  Choose('j', 't');
  EXPECT_FALSE(Run());
  const std::vector<std::int16_t> counts = HeaterCounts();
  ASSERT_EQ(counts.size(), 10U);
  for (std::size_t n = 0; n < counts.size(); ++n)
    EXPECT_NEAR(PowerPart(counts[n]), 0.5 + 0.1 * static_cast<double>(n + 1), 0.01) << n + 1;
  EXPECT_EQ(LatchesNow()[0], 13107) << "4 V again";
  EXPECT_EQ(LatchesNow()[2], 9830) << "3 V again";
}

TEST_F(LiveTasks, RandomHeatChangesTheLevelEveryPeriodWithinTheConvertersRange) {
  Choose('j', 'r').Answer("300");
  Choose('r', 's');
  Operator().Advance(30 * 60 + 5);
  EXPECT_FALSE(Run());
  const std::vector<std::int16_t> counts = HeaterCounts();
  ASSERT_EQ(counts.size(), 30U);
  for (std::size_t n = 0; n < counts.size(); ++n) {
    const double part = PowerPart(counts[n]);
    EXPECT_GE(part, 0.24);
    EXPECT_LE(part, 1.76);
    EXPECT_NEAR(part * 4, std::round(part * 4), 0.04) << "a level of a quarter: " << part;
  }
  // Record r is taken at 60 r s: a new level at 300 s, 600 s ... (records 5, 10 ...).
  for (std::size_t r = 1; r < counts.size(); ++r) {
    if ((r + 1) % 5 == 0) {
      EXPECT_NE(counts[r - 1], counts[r]) << "a new level at record " << r + 1;
    } else {
      EXPECT_EQ(counts[r - 1], counts[r]) << "record " << r + 1;
    }
  }
}

TEST_F(LiveTasks, GasTrackingStepsTowardTheBandEveryGasIntervalAndOnlyWithAutoTrackPulses) {
  const auto up_pulses = [this] {
    return std::count_if(ports.Accesses().begin(), ports.Accesses().end(), [](const auto& a) {
      return a.direction == board::ports::PortDirection::Write &&
             a.port == board::ports::kDigitalOutLowPort && a.value == board::ports::kGasPulseUp;
    });
  };
  Choose('o', 'g');
  Choose('r', 's');
  Operator().Advance(2 * 60 + 5).Key(keys::Escape());
  Choose('o', 'a');
  Choose('r', 'c');
  Operator().Advance(3 * 60);
  EXPECT_FALSE(Run());
  // Far below the band's steps, each pass gives one fast up pulse: one every 10 s once AutoTrack
  // is on, none before.
  EXPECT_EQ(up_pulses(), 18);
  EXPECT_EQ(board.GasSteps(), 18);
}

TEST_F(LiveTasks, FastGasAppendsTheTrackedChannelsEveryGasInterval) {
  Choose('W', 'g').Answer("30");
  Choose('o', 'w');
  Operator().Type("16,64,200").Key(keys::Enter());
  Choose('r', 's');
  Operator().Advance(2 * 60 + 5);
  EXPECT_FALSE(Run());
  std::stringstream file(dir.Read("FG"));
  std::vector<std::string> lines;
  for (std::string line; std::getline(file, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 5U) << "at 0, 30, 60, 90 and 120 s";
  EXPECT_EQ(lines[1].substr(0, 12), "08:00:30,30,");
  EXPECT_EQ(lines[1].back(), '\r');
  std::stringstream fields(lines[4]);
  std::vector<std::string> items;
  for (std::string item; std::getline(fields, item, ',');) items.push_back(item);
  ASSERT_EQ(items.size(), 5U);
  EXPECT_EQ(items[4], "\r") << "channel 200 is no channel";
  EXPECT_NEAR(std::stod(items[3]), program->channels.history.At(64, 0), 1e-3);
}

}  // namespace
}  // namespace veltrane::testing
