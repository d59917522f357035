// SPDX-License-Identifier: MIT
// The front-end for a window (SDL2): the screen model drawn as the PC's monitor showed it, in the
// adapter's fonts, scaled up; keys, typed text and left-button clicks read from the window; the
// speaker's tones as a square wave.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/frontend/front_end.h"
#include "platform/frontend/notice_line.h"
#include "platform/frontend/present_pace.h"
#include "platform/picture/screen_picture.h"
#include "platform/time/clock.h"

union SDL_Event;

namespace veltrane::window {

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

  // Draws the screen again when its version moved, with the text cursor as a blinking underline
  // while the screen shows it; paced to the display's refresh rate (60 a second when it tells
  // none; see FrontEnd::Present).
  void Present(screen::Screen& screen) override;
  std::optional<frontend::Event> Poll() override;
  // Sleeps in SDL's event wait until an event, the deadline, or the cursor's next blink.
  void WaitUntil(double deadline) override;
  void SleepUntil(double deadline) override;
  // The speaker's beep: 800 Hz for a quarter of a second.
  void Bell() override;
  void Tone(int frequency_hz, double ticks) override;
  // The notice line is the window's title: "veltrane: TEXT".
  void Notice(const std::string& text) override;
  void Status(const std::string& text) override;

  // What the window shows now, at the window's own size (for tests and screenshots).
  picture::Picture ShownPixels();

 private:
  struct Sdl;  // the SDL side: window, renderer, texture, sound

  double DisplayRate() const;
  void Draw(screen::Screen& screen);
  void DrawHeldWhenDue();
  // The wait of WaitUntil (an event ends it) and of SleepUntil (events are only kept).
  void Wait(double deadline, bool input_ends_wait);
  void ReadPendingEvents();
  void TakeEvent(const SDL_Event& event);
  void TakeKey(int key, std::uint16_t modifiers);
  void TakeText(const char* text);
  void TakeClick(int x, int y);
  void DrawFrame();
  void ShowFrameIfStale();
  void ShowNoticeLine();
  bool CursorLit() const;
  double BlinkWaitSeconds() const;

  struct Cursor {
    bool visible = false;
    int row = 1;
    int column = 1;
    int cell_height = 14;
    picture::Rgb color;
  };

  const time::RealClock& clock_;
  picture::PcFonts fonts_;
  std::unique_ptr<Sdl> sdl_;
  std::deque<frontend::Event> events_;
  frontend::PresentPace pace_;
  frontend::NoticeLine line_;
  std::uint64_t shown_line_ = ~std::uint64_t{0};
  screen::Screen* presented_ = nullptr;  // the screen of the last Present, for a held drawing
  Cursor cursor_;
  int screen_rows_ = 25;
  std::uint64_t shown_version_ = 0;
  bool drawn_ = false;       // the texture holds a picture of the screen
  bool frame_stale_ = true;  // the window does not show the texture and cursor as they are now
  bool shown_cursor_lit_ = false;
  bool swallow_text_ = false;  // the next typed text belongs to a key already taken
  bool closed_ = false;
};

}  // namespace veltrane::window
