// The front-end for a text terminal (ncursesw): the screen model drawn in the terminal's cells,
// keys and left-button clicks read from it. The terminal is given back on every way out.
#pragma once

#include <cstdio>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/frontend/front_end.h"
#include "platform/time/clock.h"

namespace veltrane::terminal {

class RestoreGuard;

struct TerminalOptions {
  std::FILE* input = stdin;
  std::FILE* output = stdout;
  std::string terminal_type;  // empty: $TERM
};

class TerminalFrontEnd final : public frontend::FrontEnd {
 public:
  // Takes over the terminal; one at a time. Throws runtime::RuntimeError when the terminal type
  // is unknown. Waits convert clock time to real time with the clock's time scale.
  explicit TerminalFrontEnd(const time::RealClock& clock, const TerminalOptions& options = {});
  ~TerminalFrontEnd() override;
  TerminalFrontEnd(const TerminalFrontEnd&) = delete;
  TerminalFrontEnd& operator=(const TerminalFrontEnd&) = delete;

  // Draws the damaged rows (everything after a mode change or a resize) with the cursor where the
  // screen has it. While the terminal is smaller than the screen's mode it shows a notice instead.
  void Present(screen::Screen& screen) override;
  std::optional<frontend::Event> Poll() override;
  // Sleeps in poll() on the input until a key, a resize or the deadline.
  void WaitUntil(double deadline) override;
  void Bell() override;
  // A terminal cannot sound a tone: it is only counted.
  void Tone(int frequency_hz, double ticks) override;
  // Shown on the terminal's row below the screen when there is one, and printed again once the
  // terminal is restored.
  void Notice(const std::string& text) override;

  // Gives the terminal back (normal screen, cursor, keyboard modes, mouse off) so that the program
  // can print a message; the front-end then draws and reads nothing more. Safe to call twice.
  void Restore();
  int TonesRequested() const { return tones_; }

 private:
  struct Terminal;  // the ncurses side

  void ReadPendingInput();
  bool HandleSpecialKey(int kind, unsigned code);
  void TakeMouseEvent();
  bool TooSmall(int rows) const;
  void ShowSizeNotice(int rows);
  void DrawRow(const screen::Screen& screen, int row);
  void DrawEverything(const screen::Screen& screen);
  void ShowLatestNotice();
  void PlaceCursor(const screen::Screen& screen);

  const time::RealClock& clock_;
  std::unique_ptr<RestoreGuard> guard_;
  std::unique_ptr<Terminal> terminal_;
  std::deque<frontend::Event> events_;
  std::vector<std::string> notices_;
  std::string shown_size_notice_;
  int screen_rows_ = 0;  // rows of the screen last presented
  int tones_ = 0;
  bool redraw_all_ = true;
  bool resized_ = false;  // a resize came that the next Present has not drawn yet
  bool restored_ = false;
};

}  // namespace veltrane::terminal
