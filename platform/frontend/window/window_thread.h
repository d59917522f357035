// SPDX-License-Identifier: MIT
// The window's own thread: it opens the SDL window, reads the window's events and draws the screens
// it is handed. On a thread of its own the drawing never holds up the program, whose records go on
// flowing at the clock's rate between two drawings; and it draws only the cells that changed, into
// the window's own surface (no GL: a software GL, as under a virtual X server, would wake a thread
// on every core for each frame and keep the program from its ticks). All of SDL's video runs on
// this thread; the program's side only hands over copies of the screen with their damage and takes
// events, under one mutex.
#pragma once

#include <bitset>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "platform/frontend/event.h"
#include "platform/frontend/window/window_surface.h"
#include "platform/picture/screen_picture.h"
#include "platform/screen/screen.h"

union SDL_Event;

namespace veltrane::frontend::window {

class WindowThread {
 public:
  using Clock = std::chrono::steady_clock;

  // Opens a window of 640 x 350 pixels times `scale`, titled "veltrane", and returns once it is
  // open. Throws runtime::RuntimeError when there is no display (SDL's invisible drivers are taken
  // only when SDL_VIDEODRIVER names them) or SDL cannot open or draw in a window.
  WindowThread(int scale, picture::PcFonts fonts);
  // Closes the window and ends the thread.
  ~WindowThread();
  WindowThread(const WindowThread&) = delete;
  WindowThread& operator=(const WindowThread&) = delete;

  // What the window's display shows a second, 60 when it does not tell.
  double DisplayRate() const { return display_rate_; }

  // Hands over a copy of the screen (drawn with the text cursor as a blinking underline while the
  // screen shows it), the cells changed since the last hand-over, and the title; a hand-over that
  // comes before the last one was drawn replaces it, their damage joined. Clicks are read by the
  // rows of the screen handed over last.
  void Show(const screen::Screen& screen, const screen::Screen::Damage& damage,
            const std::string& title);
  // Whether an event waits; throws WindowClosed once the window has been closed.
  bool EventWaiting();
  // The next event, if one waits; throws WindowClosed once the window has been closed.
  std::optional<frontend::Event> Take();
  // Blocks until `until`, or until an event waits or the window is closed when `for_input`.
  void WaitUntil(Clock::time_point until, bool for_input);
  // What the window shows once everything handed over is drawn, at the window's own size.
  picture::Picture ShownPixels();

 private:
  struct Sdl;  // window, renderer, texture: touched on the window's thread only

  void Run(int scale, std::promise<double>& opened);
  void Open(int scale);
  void HandleEvent(const SDL_Event& event);
  void TakeKey(int key, std::uint16_t modifiers);
  void TakeText(const char* text);
  void TakeClick(int x, int y);
  void Push(const frontend::Event& event);
  void DrawHandedOver();
  void TakeCursor(const screen::Screen& screen);
  void MarkCursorCell();
  void ServePixels();
  void ShowFrame();
  PictureRect CellsRect(int row, int first_column, int last_column) const;
  bool CursorLit() const;
  int WaitMilliseconds() const;
  void Wake();

  struct Cursor {
    bool visible = false;
    int row = 1;
    int column = 1;
    int cell_height = 14;
    picture::Rgb color;
  };

  const picture::PcFonts fonts_;
  double display_rate_ = 60.0;

  // Shared with the program's side, under mutex_.
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<frontend::Event> events_;
  bool closed_ = false;
  bool stopping_ = false;
  bool woken_ = false;                    // a wake-up is on SDL's queue, not yet taken
  std::optional<screen::Screen> handed_;  // the buffer of a hand-over, kept when drawn
  bool screen_handed_ = false;            // handed_ holds a screen not yet drawn
  screen::Screen::Damage handed_damage_;
  std::string title_;
  bool title_handed_ = false;
  int handed_rows_ = 25;
  std::promise<picture::Picture>* pixels_wanted_ = nullptr;

  // The program's thread only: the next hand-over's buffer.
  std::optional<screen::Screen> spare_;

  // The window's thread only.
  std::unique_ptr<Sdl> sdl_;
  std::uint32_t wake_event_ = 0;
  std::optional<screen::Screen> drawing_;   // the screen drawn last
  picture::Picture picture_;                // what it shows, the cursor aside
  std::bitset<screen::kMaxCells> unshown_;  // cells drawn, not yet on show
  bool all_unshown_ = true;                 // the whole window is to be shown again
  int rows_ = 25;
  Cursor cursor_;
  bool drawn_ = false;
  bool shown_cursor_lit_ = false;
  bool swallow_text_ = false;  // the next typed text belongs to a key already taken

  std::thread thread_;
};

}  // namespace veltrane::frontend::window
