// SPDX-License-Identifier: MIT
#include "platform/serve/served_front_end.h"

#include <gtest/gtest.h>

namespace veltrane::serve {
namespace {

// Drives a ServedFrontEnd wrapped round a counting front end and checks two paths: calls passed on
// to the front end shown, and screen copies numbered in the feed. The counts show that a present
// or wait is forwarded even when no copy is made.
class CountingFrontEnd final : public frontend::FrontEnd {
 public:
  void Present(screen::Screen& screen) override {
    ++presents;
    screen.TakeDamage();
  }
  std::optional<frontend::Event> Poll() override { return std::nullopt; }
  void WaitUntil(double) override { ++waits; }
  void SleepUntil(double) override { ++waits; }
  void Bell() override {}
  void Tone(int, double) override {}
  void Notice(const std::string&) override {}
  void Status(const std::string&) override {}
  int presents = 0;
  int waits = 0;
};

TEST(ServedFrontEnd, PassesEveryPresentOnAndPublishesChangesAtItsRate) {
  CountingFrontEnd shown;
  LiveFeed feed;
  // At this rate the first Present is the one copy the interval allows during the test; copies 2
  // and 3 come from the waits.
  ServedFrontEnd served(shown, feed, 1.0 / 3600);  // at most one copy an hour
  screen::Screen screen;
  served.Present(screen);
  ASSERT_TRUE(feed.LatestFrame());
  EXPECT_EQ(feed.LatestFrame()->number, 1U);
  served.Present(screen);  // unchanged: nothing to copy
  screen.PutText(1, 1, "A", 7, 0);
  served.Present(screen);  // changed, but too soon
  EXPECT_EQ(feed.LatestFrame()->number, 1U);
  EXPECT_EQ(shown.presents, 3);
  served.WaitUntil(1.0);  // the change goes before the wait
  EXPECT_EQ(feed.LatestFrame()->number, 2U);
  EXPECT_EQ(feed.LatestFrame()->screen.RowText(1)[0], 'A');
  EXPECT_EQ(shown.waits, 1);
  screen.PutText(1, 1, "B", 7, 0);
  served.Present(screen);
  served.SleepUntil(2.0);  // a sleep too
  EXPECT_EQ(feed.LatestFrame()->number, 3U);
  served.WaitUntil(3.0);
  // Nothing was drawn since the sleep, so this wait publishes no copy but is still passed on.
  EXPECT_EQ(feed.LatestFrame()->number, 3U);
  EXPECT_EQ(shown.waits, 3);
}

}  // namespace
}  // namespace veltrane::serve
