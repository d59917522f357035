// SPDX-License-Identifier: MIT
// The front-end for a window (SDL2): the screen model drawn as the PC's monitor showed it, in the
// adapter's fonts, scaled up; keys, typed text and left-button clicks read from the window; the
// speaker's tones as a square wave. The window lives on a thread of its own (WindowThread), so
// that its drawing never holds up the program.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/frontend/front_end.h"
#include "platform/frontend/notice_line.h"
#include "platform/frontend/present_pace.h"
#include "platform/picture/screen_picture.h"
#include "platform/time/clock.h"

namespace veltrane::frontend::window {

class WindowThread;
class WindowSound;

// The operator closed the window. Poll and WaitUntil throw it (and throw it again on every later
// call); the program's loops let it pass and main ends the program cleanly.
class WindowClosed : public frontend::InputEnded {
 public:
  WindowClosed() : frontend::InputEnded("the window was closed") {}
};

class WindowFrontEnd final : public frontend::FrontEnd {
 public:
  // Opens a window of 640 x 350 pixels times `scale`, titled "veltrane"; one at a time. Throws
  // runtime::RuntimeError when there is no display (SDL's invisible drivers are taken only when
  // SDL_VIDEODRIVER names them) or the PC fonts are missing. Waits convert clock
  // time to real time with the clock's time scale. Presents are paced to `presents_per_second`,
  // or to the display's refresh rate when it is 0.
  explicit WindowFrontEnd(const time::RealClock& clock, int scale = 2,
                          double presents_per_second = 0);
  ~WindowFrontEnd() override;
  WindowFrontEnd(const WindowFrontEnd&) = delete;
  WindowFrontEnd& operator=(const WindowFrontEnd&) = delete;

  // Hands a copy of the screen and its damage to the window's thread when it or the notice line
  // moved, paced to the display's refresh rate (60 a second when it tells none; see
  // FrontEnd::Present).
  void Present(screen::Screen& screen) override;
  std::optional<frontend::Event> Poll() override;
  // Sleeps until an event, the deadline, or a held present's time.
  void WaitUntil(double deadline) override;
  void SleepUntil(double deadline) override;
  // The speaker's beep: 800 Hz for a quarter of a second.
  void Bell() override;
  void Tone(int frequency_hz, double ticks) override;
  // The notice line is the window's title: "veltrane: TEXT".
  void Notice(const std::string& text) override;
  void Status(const std::string& text) override;

  // What the window shows now, at the window's own size: part of the front-end's face for tests
  // and screenshots, which no program path needs.
  picture::Picture ShownPixels();

 private:
  void HandOver(screen::Screen& screen);
  void HandOverHeldWhenDue();
  // The wait of WaitUntil (an event ends it) and of SleepUntil (events are only kept).
  void Wait(double deadline, bool input_ends_wait);

  const time::RealClock& clock_;
  std::unique_ptr<WindowThread> thread_;
  std::unique_ptr<WindowSound> sound_;
  frontend::PresentPace pace_;
  frontend::NoticeLine line_;
  std::uint64_t handed_line_ = ~std::uint64_t{0};
  std::uint64_t handed_version_ = 0;
  const screen::Screen* handed_screen_ = nullptr;  // compared only, never read
  screen::Screen* presented_ = nullptr;  // the screen of the last Present, for a held drawing
};

}  // namespace veltrane::frontend::window
