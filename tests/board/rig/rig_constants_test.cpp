// SPDX-License-Identifier: MIT
// The rig's constants as the command lines give them, and the cell and the refrigerator they make.
#include "board/rig/rig_constants.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>

#include "board/rig/rig_model.h"

namespace veltrane::board {
namespace {

TEST(RigConstantsTest, ParsesTheKeysItKnowsAndRefusesAnythingElseSayingWhat) {
  const RigConstants rig =
      ParseRigConstants("heat_capacity=2100,conductance=4.2,refrig_power=1.98,noise=2,seed=7");
  EXPECT_EQ(rig.heat_capacity, 2100.0);
  EXPECT_EQ(rig.conductance, 4.2);
  EXPECT_EQ(rig.refrig_power, 1.98);
  EXPECT_EQ(rig.noise_counts, 2.0);
  EXPECT_EQ(rig.noise_seed, 7U);
  const RigConstants none = ParseRigConstants("");
  EXPECT_FALSE(none.heat_capacity || none.conductance || none.refrig_power || none.noise_counts);
  EXPECT_EQ(ParseRigConstants("noise=0").noise_counts, 0.0);

  struct Refused {
    const char* text;
    const char* says;
  };
  const Refused cases[] = {
      {"capacity=3", "unknown key \"capacity\""},
      {"noise", "is not KEY=VALUE"},
      {"noise=2,noise=3", "noise is given twice"},
      {"conductance=fast", "is not a number"},
      {"conductance=4.2x", "is not a number"},
      {"conductance=0", "out of range"},
      {"heat_capacity=-5", "out of range"},
      {"refrig_power=nan", "is not a number"},
      {"noise=-1", "out of range"},
      {"seed=1.5", "whole number"},
      {"noise=2,", "is not KEY=VALUE"},
  };
  for (const Refused& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      ParseRigConstants(c.text);
      ADD_FAILURE() << "accepted";
    } catch (const std::invalid_argument& error) {
      EXPECT_NE(std::string(error.what()).find(c.says), std::string::npos) << error.what();
    }
  }
}

// One heater at 5 V: 25 W at the heater, 2.5 W in the balance's watts.
RigInputs HeatedRig(const RigConstants& rig) {
  RigInputs inputs;
  inputs.output_counts[0] = 16384;
  inputs.rig = rig;
  return inputs;
}

TEST(RigConstantsTest, TheCellSettlesAtPowerOverConductanceInHeatCapacityOverConductance) {
  const RigInputs inputs = HeatedRig(ParseRigConstants("heat_capacity=2100,conductance=4.2"));
  const double settled = 2.5 / 4.2;
  const double tau = 2100.0 / 4.2;
  EXPECT_NEAR(CellStateAfter({}, inputs, 1e6).rise_volts, settled, 1e-12);
  EXPECT_NEAR(CellStateAfter({}, inputs, tau).rise_volts, settled * (1.0 - std::exp(-1.0)), 1e-12);
  // Unset, the model's own cell: 0.2 V per watt in 390 s.
  const RigInputs model = HeatedRig({});
  EXPECT_NEAR(CellStateAfter({}, model, 390.0).rise_volts, 0.5 * (1.0 - std::exp(-1.0)), 1e-12);
}

TEST(RigConstantsTest, TheFlowCarriesTheCellsHeatAtTheTruePowerFactor) {
  // Settled, the refrigerator carries the heater's 2.5 W: flow x (T x slope + base) x power.
  for (const double power : {2.0065, 1.98, 2.3}) {
    SCOPED_TRACE(power);
    RigInputs inputs = HeatedRig(ParseRigConstants("refrig_power=" + std::to_string(power)));
    inputs.seconds = 900.0;  // the flow's ripple and the refrigerant's through zero
    const CellState cell = CellStateAfter({}, inputs, 1e6);
    const double flow = RigVolts(1, inputs, cell);
    const double temperature = RigVolts(5, inputs, cell);
    EXPECT_NEAR(-flow * (temperature * 0.0811299979686737 + 8.096599578857422) * power, 2.5, 1e-9);
  }
}

}  // namespace
}  // namespace veltrane::board
