// SPDX-License-Identifier: MIT
// The rig model: the converter's count scale, the gas sensor's curve around the band, the heaters
// and the cell current following their output latches.
#include "board/rig/rig_model.h"

#include <gtest/gtest.h>

namespace veltrane::board {
namespace {

TEST(RigModelTest, CountsAreVoltsOverTenVoltFullScale) {
  struct Case {
    double volts;
    std::int16_t count;
  };
  const Case cases[] = {{0.0, 0},        {5.0, 16384},  {-5.0, -16384},  {1.0, 3277},
                        {9.9997, 32767}, {10.0, 32767}, {-10.0, -32767}, {-25.0, -32767},
                        {0.00015, 0},    {0.00016, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.volts);
    EXPECT_EQ(AdcCountOfVolts(c.volts), c.count);
  }
}

TEST(RigModelTest, GasSenseFallsAsTheStepperMovesUpAndIsShallowNearTheBand) {
  EXPECT_EQ(GasSenseCount(kGasBalanceSteps), 3700);
  EXPECT_EQ(GasSenseCount(kGasBalanceSteps - 10), 3720);
  EXPECT_EQ(GasSenseCount(kGasBalanceSteps + 10), 3680);
  EXPECT_EQ(GasSenseCount(0), 32767);
  EXPECT_EQ(GasSenseCount(100000), -32767);
  for (int steps = kGasBalanceSteps - 400; steps < kGasBalanceSteps + 400; ++steps) {
    SCOPED_TRACE(steps);
    const int fall = GasSenseCount(steps) - GasSenseCount(steps + 1);
    EXPECT_GE(fall, 0);
    // Next to the band a burst of 20 steps moves the reading less than the band is wide.
    if (steps >= kGasBalanceSteps - 10 && steps < kGasBalanceSteps + 30) {
      EXPECT_LE(fall, 2);
    }
  }
}

TEST(RigModelTest, GasSenseInputCarriesTheCurveInVolts) {
  RigInputs inputs;
  inputs.gas_steps = kGasBalanceSteps;
  EXPECT_EQ(AdcCountOfVolts(RigVolts(channels::kGasSenseChannel, inputs)), 3700);
}

TEST(RigModelTest, HeaterAndCellCurrentInputsFollowTheirOutputLatches) {
  RigInputs inputs;
  inputs.output_counts = {16384, 4096, -8192, 3277, -4096, 0, 0, 0};
  // Voltage sense 43/44/41 and current sense 16/8/18 of the heaters on outputs 72, 74, 75.
  EXPECT_NEAR(RigVolts(43, inputs) - RigVolts(55, inputs), 5.0, 1e-9);
  EXPECT_NEAR(RigVolts(44, inputs) - RigVolts(55, inputs), -2.5, 1e-9);
  EXPECT_NEAR(RigVolts(41, inputs) - RigVolts(55, inputs), 1.0, 1e-3);
  EXPECT_NEAR(RigVolts(16, inputs), 0.5, 1e-9);
  EXPECT_NEAR(RigVolts(8, inputs), -0.25, 1e-9);
  EXPECT_NEAR(RigVolts(18, inputs), 0.1, 1e-4);
  // The cell current set by 73 (1.25 V), through the same shunt.
  EXPECT_NEAR(RigVolts(33, inputs), 0.125, 1e-9);
}

// Jobs/InvertCellCurrent negates 73 and 76: the cell current turns round and no heater notices.
TEST(RigModelTest, TheCellCurrentPairDrivesNoHeater) {
  RigInputs inputs;
  inputs.seconds = 36000.0;
  const std::int16_t counts[] = {4096, -4096};
  for (const std::int16_t count : counts) {
    SCOPED_TRACE(count);
    inputs.output_counts = {0, count, 0, 0, static_cast<std::int16_t>(-count), 0, 0, 0};
    EXPECT_NEAR(RigVolts(33, inputs), count / 32768.0, 1e-9);
    for (const int heater_input : {43, 44, 41}) {
      EXPECT_EQ(RigVolts(heater_input, inputs), RigVolts(55, inputs)) << heater_input;
    }
    for (const int shunt_input : {16, 8, 18}) EXPECT_EQ(RigVolts(shunt_input, inputs), 0.0);
    EXPECT_NEAR(RigVolts(13, inputs), kCellBathVolts, 1e-12) << "the cell stays at its bath";
  }
}

TEST(RigModelTest, CellWarmsWithHeaterPowerOverTime) {
  RigInputs cold;
  RigInputs heated;
  heated.output_counts[0] = 16384;  // 5 V, 25 W
  heated.seconds = 3600.0;
  EXPECT_NEAR(RigVolts(13, cold), 1.0, 1e-12);
  EXPECT_GT(RigVolts(13, heated), RigVolts(13, cold) + 0.2);
  RigInputs later = heated;
  later.seconds = 36000.0;
  EXPECT_GT(RigVolts(13, later), RigVolts(13, heated));
  EXPECT_NEAR(RigVolts(13, later), 1.0 + 0.02 * 25.0, 1e-3);
}

TEST(RigModelTest, EveryInputIsRepeatableAndWithinTheConverterRangeAtBalance) {
  RigInputs inputs;
  inputs.seconds = 1234.5;
  inputs.gas_steps = kGasBalanceSteps;
  inputs.output_counts = {1000, 2000, 3000, 4000, 5000, 6000, 7000, 8000};
  for (int channel = 0; channel < channels::kConverterInputCount; ++channel) {
    SCOPED_TRACE(channel);
    const double volts = RigVolts(channel, inputs);
    EXPECT_EQ(volts, RigVolts(channel, inputs));
    EXPECT_LT(std::abs(volts), kRigFullScaleVolts);
  }
  EXPECT_EQ(RigVolts(64, inputs), 0.0);
  EXPECT_EQ(RigVolts(-1, inputs), 0.0);
}

}  // namespace
}  // namespace veltrane::board
