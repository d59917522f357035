// SPDX-License-Identifier: MIT
// A front-end that also hands what it presents to the live view: every Present is passed on to the
// operator's front-end unchanged, and a copy of the screen goes to the feed when it has changed,
// at most `max_rate` times a real second (the last change is never left out: it goes before the
// next wait). Every call also tells the feed the main loop is at work, or waiting.
#pragma once

#include <chrono>
#include <cstdint>

#include "platform/frontend/front_end.h"
#include "platform/serve/live_feed.h"

namespace veltrane::serve {

class ServedFrontEnd final : public frontend::FrontEnd {
 public:
  ServedFrontEnd(frontend::FrontEnd& shown, LiveFeed& feed, double max_rate = 60.0);

  void Present(screen::Screen& screen) override;
  std::optional<frontend::Event> Poll() override;
  void WaitUntil(double deadline) override;
  void SleepUntil(double deadline) override;
  void Bell() override { shown_.Bell(); }
  void Tone(int frequency_hz, double ticks) override { shown_.Tone(frequency_hz, ticks); }
  void SoundAlarm(int frequency_hz, double ticks) override {
    shown_.SoundAlarm(frequency_hz, ticks);
  }
  void Notice(const std::string& text) override { shown_.Notice(text); }
  void Status(const std::string& text) override { shown_.Status(text); }

 private:
  void Publish(const screen::Screen& screen);

  frontend::FrontEnd& shown_;
  LiveFeed& feed_;
  std::chrono::steady_clock::duration min_interval_;
  std::chrono::steady_clock::time_point last_publish_{};
  std::uint64_t published_version_ = UINT64_MAX;
  const screen::Screen* pending_ = nullptr;  // changed since the last copy, not yet published
};

}  // namespace veltrane::serve
