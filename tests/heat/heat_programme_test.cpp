// SPDX-License-Identifier: MIT
// The heat programmes' levels over time and which of them drives the heaters.
#include "heat/heat_programme.h"

#include <gtest/gtest.h>

namespace veltrane::heat {
namespace {

// Both waves repeat after twice the balance time. With 1200, the saw tooth climbs from 0.5 at 0 s
// to 1.5 at 1200 s and is back at 0.5 at 2400 s.
TEST(HeatProgrammes, SawToothRampsBetweenHalfAndOneAndAHalfAndHiLoSwitches) {
  struct Case {
    HeatProgramme programme;
    std::int32_t seconds;
    std::int16_t balance_time;
    double part;
  };
  // Hi-Lo is already low at exactly 1200 s, and a time of -10 falls in the low half before zero. A
  // balance time of 0 gives the neutral factor 1.0.
  const Case cases[] = {
      {HeatProgramme::SawTooth, 0, 1200, 0.5},    {HeatProgramme::SawTooth, 600, 1200, 1.0},
      {HeatProgramme::SawTooth, 1200, 1200, 1.5}, {HeatProgramme::SawTooth, 1800, 1200, 1.0},
      {HeatProgramme::SawTooth, 2400, 1200, 0.5}, {HeatProgramme::SawTooth, 300, -600, 1.0},
      {HeatProgramme::HiLo, 0, 1200, 1.5},        {HeatProgramme::HiLo, 1190, 1200, 1.5},
      {HeatProgramme::HiLo, 1200, 1200, 0.5},     {HeatProgramme::HiLo, 2400, 1200, 1.5},
      {HeatProgramme::HiLo, -10, 1200, 0.5},      {HeatProgramme::HiLo, 500, 0, 1.0},
      {HeatProgramme::SawTooth, 500, 0, 1.0},     {HeatProgramme::None, 500, 1200, 1.0},
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(ProgrammePowerFactor(c.programme, c.seconds, c.balance_time), c.part)
        << static_cast<int>(c.programme) << " at " << c.seconds << " of " << c.balance_time;
  }
}

// The switches add up on one settings object: HiLoOn stays 1 until the reset, so random heat is
// seen to win over it once its period is 300.
TEST(HeatProgrammes, RandomHeatWithAPeriodTakesPrecedence) {
  settings::RunSettings settings;
  EXPECT_EQ(ActiveHeatProgramme(settings), HeatProgramme::None);
  settings.HiLoOn = 1;
  EXPECT_EQ(ActiveHeatProgramme(settings), HeatProgramme::HiLo);
  settings.RandomHeatOn = 1;
  EXPECT_EQ(ActiveHeatProgramme(settings), HeatProgramme::HiLo) << "no period: idle";
  settings.RandomHeatSeconds = 300;
  EXPECT_EQ(ActiveHeatProgramme(settings), HeatProgramme::RandomHeat);
  // Without this reset random heat would still take precedence and hide the saw tooth.
  settings = {};
  settings.SawToothOn = 1;
  EXPECT_EQ(ActiveHeatProgramme(settings), HeatProgramme::SawTooth);
}

}  // namespace
}  // namespace veltrane::heat
