// SPDX-License-Identifier: MIT
// When a front-end may draw: at most sixty times a second, a present that comes sooner held.
#include "platform/frontend/present_pace.h"

#include <gtest/gtest.h>

namespace veltrane::frontend {
namespace {

TEST(PresentPace, HoldsAPresentThatComesTooSoonUntilItsTime) {
  PresentPace pace(50);  // every 20 ms
  EXPECT_TRUE(pace.MayDraw(100.0)) << "the first present draws";
  pace.Drawn(100.0);
  EXPECT_LT(pace.SecondsToHeld(100.0), 0) << "nothing held";

  EXPECT_FALSE(pace.MayDraw(100.005));
  EXPECT_TRUE(pace.Held());
  EXPECT_NEAR(pace.SecondsToHeld(100.005), 0.015, 1e-9);
  EXPECT_FALSE(pace.MayDraw(100.010)) << "a second present joins the held one";
  EXPECT_EQ(pace.SecondsToHeld(100.030), 0.0) << "past its time it is due at once";

  EXPECT_TRUE(pace.MayDraw(100.020));
  pace.Drawn(100.020);
  EXPECT_FALSE(pace.Held());
  EXPECT_TRUE(pace.MayDraw(100.5)) << "after a quiet time a present draws at once";
}

}  // namespace
}  // namespace veltrane::frontend
