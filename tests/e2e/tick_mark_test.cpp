// SPDX-License-Identifier: MIT
// The periodic tick as the program lives with it: ticks that fall due while the toolkit waits for
// the operator leave one mark, and the handler runs once for it at the next step, never nested.
#include <gtest/gtest.h>

#include <algorithm>

#include "frontend_keys.h"
#include "program_fixture.h"

namespace veltrane::testing {
namespace {

using TickMarks = ProgramTest;

// Continue enables the tick and Escape leaves the replay at once; in the menu every tick then
// only advances the run clock.
TEST_F(TickMarks, TicksWhileADialogWaitsAdvanceTheRunClockOnce) {
  Operator().SetIdleLimit(0);
  PastWelcome().Choose('R', 'c');
  Operator().Key(keys::Escape());
  Choose('W', 'l');
  Operator().Advance(35).Key(keys::Escape());  // ticks fall due at 10, 20 and 30
  EXPECT_FALSE(Run());
  EXPECT_EQ(program->settings.StopRequested, 1);
  EXPECT_EQ(program->settings.ElapsedSeconds, 10);
}

TEST_F(TickMarks, TicksInTheMenuAdvanceTheRunClockEachInItsTurn) {
  Operator().SetIdleLimit(0);
  PastWelcome().Choose('R', 'c');
  Operator().Key(keys::Escape()).Advance(35);
  EXPECT_FALSE(Run());
  EXPECT_EQ(program->settings.ElapsedSeconds, 30);
}

TEST_F(TickMarks, ATickDueWhileTheHandlerRunsWaitsForTheNextStep) {
  int runs = 0;
  int depth = 0;
  int deepest = 0;
  machine->Tick().Arm(10);
  machine->Tick().Enable();
  machine->SetTickHandler([&] {
    ++runs;
    ++depth;
    deepest = std::max(deepest, depth);
    if (runs == 1) {
      front_end.Clock().Advance(10);  // the handler takes a whole period
      machine->Step();
    }
    --depth;
  });
  front_end.Clock().Advance(10);
  machine->Step();
  EXPECT_EQ(runs, 1);
  machine->Step();
  EXPECT_EQ(runs, 2);
  EXPECT_EQ(deepest, 1);
}

}  // namespace
}  // namespace veltrane::testing
