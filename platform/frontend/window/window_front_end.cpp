// SPDX-License-Identifier: MIT
// The window front-end on the program's side: paced hand-overs to the window's thread, waits on
// its events, the sound.
#include "platform/frontend/window/window_front_end.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <utility>

#include "platform/frontend/timer_slack.h"
#include "platform/frontend/window/window_sound.h"
#include "platform/frontend/window/window_thread.h"

namespace veltrane::frontend::window {

namespace {

constexpr double kTicksPerSecond = 18.2;
constexpr int kBellHz = 800;
constexpr double kBellSeconds = 0.25;
// A wait with no end wakes now and then all the same (a held present is due in the meantime).
constexpr double kLongestWait = 3600.0;

WindowThread::Clock::time_point RealTimeIn(double seconds) {
  return WindowThread::Clock::now() +
         std::chrono::duration_cast<WindowThread::Clock::duration>(
             std::chrono::duration<double>(std::clamp(seconds, 0.0, kLongestWait)));
}

}  // namespace

WindowFrontEnd::WindowFrontEnd(const time::RealClock& clock, int scale, double presents_per_second)
    : clock_(clock),
      thread_(std::make_unique<WindowThread>(scale, picture::LoadPcFonts())),
      sound_(std::make_unique<WindowSound>()),
      pace_(presents_per_second > 0 ? presents_per_second : thread_->DisplayRate()) {}

WindowFrontEnd::~WindowFrontEnd() {
  sound_.reset();
  thread_.reset();
  SDL_Quit();
}

void WindowFrontEnd::Present(screen::Screen& screen) {
  presented_ = &screen;
  if (pace_.MayDraw(frontend::RealSeconds())) HandOver(screen);
}

void WindowFrontEnd::HandOverHeldWhenDue() {
  if (presented_ != nullptr && pace_.SecondsToHeld(frontend::RealSeconds()) == 0.0)
    HandOver(*presented_);
}

void WindowFrontEnd::HandOver(screen::Screen& screen) {
  pace_.Drawn(frontend::RealSeconds());
  screen::Screen::Damage damage = screen.TakeDamage();
  const bool same_screen = &screen == handed_screen_;
  if (same_screen && damage.rows.empty() && !damage.mode_changed &&
      screen.Version() == handed_version_ && line_.Version() == handed_line_) {
    return;
  }
  // Another screen's damage says nothing of what the window shows.
  if (!same_screen) damage.mode_changed = true;
  thread_->Show(screen, damage, frontend::TitleText(line_.Text()));
  handed_screen_ = &screen;
  handed_version_ = screen.Version();
  handed_line_ = line_.Version();
}

picture::Picture WindowFrontEnd::ShownPixels() { return thread_->ShownPixels(); }

std::optional<frontend::Event> WindowFrontEnd::Poll() {
  std::optional<frontend::Event> event = thread_->Take();
  if (event) line_.Dismiss();  // a key or a click: the notice has been seen
  return event;
}

void WindowFrontEnd::WaitUntil(double deadline) { Wait(deadline, true); }

void WindowFrontEnd::SleepUntil(double deadline) { Wait(deadline, false); }

// The waits are the condition variable's, to the nanosecond: a fast clock's next tick comes in
// well under SDL's millisecond.
void WindowFrontEnd::Wait(double deadline, bool input_ends_wait) {
  frontend::AskForNoTimerSlack();
  for (;;) {
    if (thread_->EventWaiting() && input_ends_wait) return;
    HandOverHeldWhenDue();
    const double left = (deadline - clock_.Now()) / clock_.TimeScale();
    if (deadline >= 0 && left <= 0) return;
    double wait = deadline < 0 ? kLongestWait : left;
    const double held = pace_.SecondsToHeld(frontend::RealSeconds());
    if (held >= 0) wait = std::min(wait, held);
    thread_->WaitUntil(RealTimeIn(wait), input_ends_wait);
  }
}

void WindowFrontEnd::Bell() { sound_->Play(kBellHz, kBellSeconds); }

void WindowFrontEnd::Tone(int frequency_hz, double ticks) {
  sound_->Play(frequency_hz, ticks / kTicksPerSecond / clock_.TimeScale());
}

// Changes only the stored line; the title follows at the next Draw.
void WindowFrontEnd::Notice(const std::string& text) { line_.Notice(text); }

void WindowFrontEnd::Status(const std::string& text) { line_.Status(text); }

}  // namespace veltrane::frontend::window
