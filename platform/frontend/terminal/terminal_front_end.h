// SPDX-License-Identifier: MIT
// The front-end for a text terminal (ncursesw): the screen model drawn in the terminal's cells,
// keys and left-button clicks read from it. The terminal is given back on every way out.
#pragma once

#include <cstdint>
#include <cstdio>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/frontend/braille_cell.h"
#include "platform/frontend/front_end.h"
#include "platform/frontend/notice_line.h"
#include "platform/frontend/present_pace.h"
#include "platform/time/clock.h"

namespace veltrane::frontend::terminal {

class RestoreGuard;

struct TerminalOptions {
  std::FILE* input = stdin;
  std::FILE* output = stdout;
  std::string terminal_type;  // empty: $TERM
  double presents_per_second = frontend::kPresentsPerSecond;
};

class TerminalFrontEnd final : public frontend::FrontEnd {
 public:
  // Takes over the terminal; one at a time. Throws runtime::RuntimeError when the terminal type
  // is unknown. Waits convert clock time to real time with the clock's time scale.
  explicit TerminalFrontEnd(const time::RealClock& clock, const TerminalOptions& options = {});
  ~TerminalFrontEnd() override;
  TerminalFrontEnd(const TerminalFrontEnd&) = delete;
  TerminalFrontEnd& operator=(const TerminalFrontEnd&) = delete;

  // Draws the damaged cells that show something new (everything after a mode change or a resize)
  // with the cursor where the screen has it, paced (see FrontEnd::Present). While the terminal is
  // smaller than the screen's mode it shows a notice instead.
  void Present(screen::Screen& screen) override;
  std::optional<frontend::Event> Poll() override;
  // Sleeps in poll() on the input until a key, a resize or the deadline.
  void WaitUntil(double deadline) override;
  void SleepUntil(double deadline) override;
  void Bell() override;
  // A terminal cannot sound a tone: it is only counted.
  void Tone(int frequency_hz, double ticks) override;
  // The terminal's bell (BEL), counted as a tone too.
  void SoundAlarm(int frequency_hz, double ticks) override;
  // The notice line: on the terminal's rows below the screen when it has them, otherwise in its
  // title (where the terminal has one: tmux's status line, xterm's title). Notices are printed
  // again once the terminal is restored.
  void Notice(const std::string& text) override;
  void Status(const std::string& text) override;

  // Gives the terminal back (normal screen, cursor, keyboard modes, mouse off) so that the program
  // can print a message; the front-end then draws and reads nothing more. Safe to call twice.
  void Restore();
  int TonesRequested() const { return tones_; }

 private:
  struct Terminal;  // the ncurses side

  void Draw(screen::Screen& screen);
  void DrawHeldWhenDue();
  // The wait of WaitUntil (input ends it) and of SleepUntil (input is only kept).
  void Wait(double deadline, bool input_ends_wait);
  void ReadPendingInput();
  void ReadKeys();
  bool HandleSpecialKey(int kind, unsigned code);
  void TakeMouseEvent();
  bool TooSmall(int rows) const;
  void ShowSizeNotice(int rows);
  void DrawCell(const screen::Screen& screen, int row, int column);
  void DrawDamage(const screen::Screen& screen, const screen::Screen::Damage& damage);
  void DrawEverything(const screen::Screen& screen);
  void ShowNoticeLine();
  void ShowTitleWhenDue();
  void PlaceCursor(const screen::Screen& screen);

  const time::RealClock& clock_;
  std::unique_ptr<RestoreGuard> guard_;
  std::unique_ptr<Terminal> terminal_;
  std::deque<frontend::Event> events_;
  std::vector<std::string> notices_;
  frontend::PresentPace pace_;
  frontend::NoticeLine line_;
  std::uint64_t shown_line_ = ~std::uint64_t{0};  // the version of the line last drawn
  bool title_due_ = false;
  screen::Screen* presented_ = nullptr;  // the screen of the last Present, for a held drawing
  // What each terminal cell shows now, by cell index; a character no cell shows where unknown.
  std::vector<frontend::TerminalCell> shown_;
  std::string shown_size_notice_;
  int screen_rows_ = 0;  // rows of the screen last presented
  int tones_ = 0;
  bool redraw_all_ = true;
  bool resized_ = false;  // a resize came that the next Present has not drawn yet
  bool restored_ = false;
};

}  // namespace veltrane::frontend::terminal
