// SPDX-License-Identifier: MIT
// The real clock at a time scale: its own moment runs ahead, the host's moment does not.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/time/clock.h"

namespace veltrane::time {
namespace {

TEST(RealClock, TheHostsMomentIgnoresTheTimeScale) {
  RealClock fast(1e6);
  const RealClock host(1.0);
  std::this_thread::sleep_for(std::chrono::milliseconds(5));  // over an hour of the fast clock
  EXPECT_NE(fast.TimeText(), fast.HostTimeText());

  const std::string before = host.TimeText();
  const std::string shown = fast.HostTimeText();
  const std::string after = host.TimeText();
  EXPECT_TRUE(shown == before || shown == after)
      << shown << " between " << before << " and " << after;
  EXPECT_EQ(fast.HostDateText().size(), 10U);
}

}  // namespace
}  // namespace veltrane::time
