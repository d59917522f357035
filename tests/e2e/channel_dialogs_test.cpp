// SPDX-License-Identifier: MIT
// The channel dialogs reached through the menus.
#include <gtest/gtest.h>

#include "frontend_keys.h"
#include "program_fixture.h"

namespace veltrane::testing {
namespace {

using ChannelDialogs = ProgramTest;

TEST_F(ChannelDialogs, DacChannelSetupStoresTheSetVoltageOfThePickedOutput) {
  PastWelcome();
  Choose('s', 'd');
  Operator().Key(keys::Down()).Key(keys::Down()).Key(keys::Enter());  // DAC74
  Operator().Key(keys::Tab()).Key(keys::Tab());                       // field 3
  Operator().Key(keys::Char('\b')).Key(keys::Char('\b')).Type("-2.5");
  Operator().Key(keys::Tab()).Key(keys::Enter());  // OK
  EXPECT_FALSE(Run());
  EXPECT_EQ(program->channels.table[74].OffsetVolts, -2.5F);
  EXPECT_EQ(program->channels.table[74].ShortSymbolName, "N74");
}

TEST_F(ChannelDialogs, ModifyConstantsGoesFromTheSetupWindowToThePlotWindowAndTheColours) {
  PastWelcome();
  Choose('c', 'm');
  Operator().Key(keys::Enter());                                      // channel 0
  Operator().Key(keys::Enter());                                      // the focus starts on PLOT
  Operator().Key(keys::Tab()).Key(keys::Tab()).Key(keys::Enter());    // OK in the plot window
  Operator().Key(keys::Down()).Key(keys::Down()).Key(keys::Enter());  // "Green"
  EXPECT_FALSE(Run());
  EXPECT_EQ(program->channels.table[0].PlotColor, 2.0F);
  EXPECT_EQ(program->channels.table[0].ShortSymbolName, "N0");
  EXPECT_EQ(machine->Screen().Rows(), 25);
}

}  // namespace
}  // namespace veltrane::testing
