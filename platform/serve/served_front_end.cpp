// SPDX-License-Identifier: MIT
#include "platform/serve/served_front_end.h"

namespace veltrane::serve {

// Wraps a front-end and copies changed screens to the feed at a limited rate. Present publishes
// when the interval has passed, else leaves the screen pending for the next wait. The last publish
// is set one interval back, so the first change goes out at once.
ServedFrontEnd::ServedFrontEnd(frontend::FrontEnd& shown, LiveFeed& feed, double max_rate)
    : shown_(shown),
      feed_(feed),
      min_interval_(std::chrono::duration_cast<std::chrono::steady_clock::duration>(
          std::chrono::duration<double>(1.0 / max_rate))),
      last_publish_(std::chrono::steady_clock::now() - min_interval_) {}

void ServedFrontEnd::Present(screen::Screen& screen) {
  feed_.Working();
  if (screen.Version() != published_version_) {
    // Only the address is kept, so the screen must live until the next wait.
    pending_ = &screen;
    if (std::chrono::steady_clock::now() - last_publish_ >= min_interval_) Publish(screen);
  }
  shown_.Present(screen);
}

std::optional<frontend::Event> ServedFrontEnd::Poll() {
  feed_.Working();
  return shown_.Poll();
}

void ServedFrontEnd::WaitUntil(double deadline) {
  // Before the wait, or viewers would see an outdated screen throughout it.
  if (pending_ != nullptr) Publish(*pending_);
  feed_.WaitBegins();
  shown_.WaitUntil(deadline);
  feed_.WaitEnds();
}

void ServedFrontEnd::SleepUntil(double deadline) {
  if (pending_ != nullptr) Publish(*pending_);
  feed_.WaitBegins();
  shown_.SleepUntil(deadline);
  feed_.WaitEnds();
}

void ServedFrontEnd::Publish(const screen::Screen& screen) {
  feed_.PublishScreen(screen);
  published_version_ = screen.Version();
  last_publish_ = std::chrono::steady_clock::now();
  pending_ = nullptr;
}

}  // namespace veltrane::serve
