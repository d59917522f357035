// SPDX-License-Identifier: MIT
// The terminal front-end's ncurses side: the only file that includes curses.
#include "platform/frontend/terminal/terminal_front_end.h"

#include <curses.h>
#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <termios.h>
#include <time.h>

#include <algorithm>
#include <array>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "platform/frontend/braille_cell.h"
#include "platform/frontend/key_decoder.h"
#include "platform/frontend/terminal/restore_guard.h"
#include "platform/frontend/terminal/size_notice.h"
#include "platform/frontend/terminal/terminal_colors.h"
#include "platform/frontend/timer_slack.h"
#include "platform/runtime/runtime_error.h"
#include "platform/text/code_page_437.h"

namespace veltrane::frontend::terminal {

static_assert(frontend::curses_key::kDown == KEY_DOWN && frontend::curses_key::kUp == KEY_UP);
static_assert(frontend::curses_key::kLeft == KEY_LEFT && frontend::curses_key::kRight == KEY_RIGHT);
static_assert(frontend::curses_key::kHome == KEY_HOME && frontend::curses_key::kEnd == KEY_END);
static_assert(frontend::curses_key::kBackspace == KEY_BACKSPACE);
static_assert(frontend::curses_key::kF0 == KEY_F0 && frontend::curses_key::kEnter == KEY_ENTER);
static_assert(frontend::curses_key::kDelete == KEY_DC && frontend::curses_key::kInsert == KEY_IC);
static_assert(frontend::curses_key::kPageDown == KEY_NPAGE &&
              frontend::curses_key::kPageUp == KEY_PPAGE);
static_assert(frontend::curses_key::kKeypadHome == KEY_A1 &&
              frontend::curses_key::kKeypadPageUp == KEY_A3);
static_assert(frontend::curses_key::kKeypadEnd == KEY_C1 &&
              frontend::curses_key::kKeypadPageDown == KEY_C3);
static_assert(frontend::curses_key::kBackTab == KEY_BTAB);

struct TerminalFrontEnd::Terminal {
  SCREEN* screen = nullptr;
  std::FILE* output = nullptr;
  int input_fd = -1;
  Palette palette = Palette::None;
  sigset_t saved_mask{};  // the signal mask before the terminal was taken
  sigset_t wait_mask{};   // the same with the resize signal let through, for the wait
};

namespace {

// Escape that is not followed by another key within this time is Escape itself.
constexpr int kEscapeDelayMs = 25;
constexpr std::size_t kOutputBuffer = std::size_t{1} << 16;
constexpr char32_t kUnknownCell =
    0xFFFFFFFF;  // no cell shows it: what a terminal cell shows is unknown

// xterm's title stack: the title the terminal had is saved before the program's first one and
// given back at the end.
constexpr const char* kSaveTitle = "\x1b[22;0t";
constexpr const char* kRestoreTitle = "\x1b[23;0t";

SCREEN* g_screen = nullptr;
std::FILE* g_saved_title_on = nullptr;  // the output whose title was saved, until it is restored

// Leaves curses mode: the normal screen, the keyboard and mouse modes of before, the title of
// before; the cursor is shown again, which endwin leaves to us. Alone on the signal and terminate
// paths.
void EndCursesMode() {
  if (g_screen == nullptr || isendwin()) return;
  curs_set(1);
  endwin();
  if (g_saved_title_on != nullptr) {
    std::fputs(kRestoreTitle, g_saved_title_on);
    std::fflush(g_saved_title_on);
    g_saved_title_on = nullptr;
  }
}

// ncursesw draws code page 437's symbols only in a UTF-8 locale; only the character type is
// taken from the environment, so numbers keep their C form.
void UseUtf8Locale() {
  std::setlocale(LC_CTYPE, "");
  if (std::string_view(nl_langinfo(CODESET)) != "UTF-8") std::setlocale(LC_CTYPE, "C.UTF-8");
}

void SetUpInput() {
  cbreak();  // Ctrl+C still ends the program (through the guard), as Ctrl+Break did
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, TRUE);
  nodelay(stdscr, TRUE);
  set_escdelay(kEscapeDelayMs);
  // The old mouse driver reported the button going down; no wait to pair it with the release.
  mousemask(BUTTON1_PRESSED, nullptr);
  mouseinterval(0);
}

// Ctrl+S and Ctrl+Q are keys of the program, not the terminal's flow control: with XON/XOFF on, a
// Ctrl+S would stop the program's output, and the run with it, until a Ctrl+Q. endwin gives the
// terminal its own modes back.
void TurnOffFlowControl(int fd) {
  termios modes{};
  if (tcgetattr(fd, &modes) != 0) return;
  modes.c_iflag &= ~static_cast<tcflag_t>(IXON);
  if (tcsetattr(fd, TCSANOW, &modes) == 0) def_prog_mode();
}

Palette SetUpColors() {
  if (has_colors()) start_color();
  const Palette palette = PaletteFor(has_colors(), COLORS, COLOR_PAIRS);
  for (int pair = 1; pair < PairCount(palette); ++pair) {
    const PairColors colors = ColorsOfPair(palette, pair);
    init_pair(static_cast<short>(pair), static_cast<short>(colors.foreground),
              static_cast<short>(colors.background));
  }
  return palette;
}

// The resize signal is held back except while waiting, so that one arriving just before the wait
// still wakes it.
void HoldResizeSignal(sigset_t& saved_mask, sigset_t& wait_mask) {
  sigset_t resize;
  sigemptyset(&resize);
  sigaddset(&resize, SIGWINCH);
  pthread_sigmask(SIG_BLOCK, &resize, &saved_mask);
  wait_mask = saved_mask;
  sigdelset(&wait_mask, SIGWINCH);
}

timespec RealTimeOf(double seconds) {
  constexpr double kLongest = 1e9;
  const double whole = std::floor(std::min(seconds, kLongest));
  const auto nanoseconds = static_cast<long>((std::min(seconds, kLongest) - whole) * 1e9);
  return {static_cast<time_t>(whole), std::min(nanoseconds, 999'999'999L)};
}

attr_t AttributesOf(const CellStyle& style) {
  attr_t attributes = A_NORMAL;
  if (style.bold) attributes |= A_BOLD;
  if (style.reverse) attributes |= A_REVERSE;
  return attributes;
}

}  // namespace

TerminalFrontEnd::TerminalFrontEnd(const time::RealClock& clock, const TerminalOptions& options)
    : clock_(clock),
      guard_(std::make_unique<RestoreGuard>(&EndCursesMode)),
      terminal_(std::make_unique<Terminal>()),
      pace_(options.presents_per_second) {
  UseUtf8Locale();
  // ncurses would take LINES and COLUMNS over the terminal's own size and then miss every resize.
  // (use_tioctl would do the same but leaks what it allocates before the terminal starts.)
  unsetenv("LINES");
  unsetenv("COLUMNS");
  // One write a drawing: unbuffered, curses would write every escape sequence on its own.
  std::setvbuf(options.output, nullptr, _IOFBF, kOutputBuffer);
  const std::string& type = options.terminal_type;
  terminal_->screen = newterm(type.empty() ? nullptr : type.c_str(), options.output, options.input);
  if (terminal_->screen == nullptr) {
    const char* named = type.empty() ? std::getenv("TERM") : type.c_str();
    throw runtime::RuntimeError(
        runtime::ErrorCode::Refused, {}, 0,
        std::string("cannot drive a terminal of type \"") + (named == nullptr ? "" : named) + "\"");
  }
  g_screen = terminal_->screen;
  terminal_->output = options.output;
  terminal_->input_fd = fileno(options.input);
  SetUpInput();
  TurnOffFlowControl(terminal_->input_fd);
  terminal_->palette = SetUpColors();
  HoldResizeSignal(terminal_->saved_mask, terminal_->wait_mask);
  endwin();
  doupdate();
}

TerminalFrontEnd::~TerminalFrontEnd() {
  Restore();
  delscreen(terminal_->screen);
  g_screen = nullptr;
}

void TerminalFrontEnd::Restore() {
  if (restored_) return;
  restored_ = true;
  EndCursesMode();
  pthread_sigmask(SIG_SETMASK, &terminal_->saved_mask, nullptr);
  for (const std::string& notice : notices_)
    std::fprintf(terminal_->output, "%s\n", frontend::TitleText(notice).c_str());
  std::fflush(terminal_->output);
}

void TerminalFrontEnd::Present(screen::Screen& screen) {
  if (restored_) return;
  presented_ = &screen;
  // A resize is drawn at once: the caller presents after it before it waits again.
  if (!resized_ && !pace_.MayDraw(frontend::RealSeconds())) return;
  Draw(screen);
}

void TerminalFrontEnd::DrawHeldWhenDue() {
  if (presented_ != nullptr && pace_.SecondsToHeld(frontend::RealSeconds()) == 0.0)
    Draw(*presented_);
}

void TerminalFrontEnd::Draw(screen::Screen& screen) {
  pace_.Drawn(frontend::RealSeconds());
  const screen::Screen::Damage damage = screen.TakeDamage();
  screen_rows_ = screen.Rows();
  resized_ = false;
  if (TooSmall(screen_rows_)) {
    ShowSizeNotice(screen_rows_);
    return;
  }
  if (redraw_all_ || damage.mode_changed) {
    DrawEverything(screen);
  } else {
    DrawDamage(screen, damage);
  }
  ShowNoticeLine();
  PlaceCursor(screen);
  wnoutrefresh(stdscr);
  doupdate();
  ShowTitleWhenDue();
}

bool TerminalFrontEnd::TooSmall(int rows) const { return LINES < rows || COLS < screen::kColumns; }

void TerminalFrontEnd::ShowSizeNotice(int rows) {
  redraw_all_ = true;
  const std::string notice = SizeNotice(screen::kColumns, rows, COLS, LINES);
  if (notice == shown_size_notice_) return;
  shown_size_notice_ = notice;
  werase(stdscr);
  curs_set(0);
  int line_row = 0;
  for (const std::string& line : WrapText(notice, COLS)) {
    if (line_row < LINES) mvwaddstr(stdscr, line_row++, 0, line.c_str());
  }
  wrefresh(stdscr);
}

void TerminalFrontEnd::DrawEverything(const screen::Screen& screen) {
  werase(stdscr);
  shown_.assign(screen::kMaxCells, frontend::TerminalCell{kUnknownCell});
  for (int row = 1; row <= screen.Rows(); ++row) {
    for (int column = 1; column <= screen::kColumns; ++column) DrawCell(screen, row, column);
  }
  shown_line_ = ~std::uint64_t{0};
  redraw_all_ = false;
  shown_size_notice_.clear();
}

void TerminalFrontEnd::DrawDamage(const screen::Screen& screen,
                                  const screen::Screen::Damage& damage) {
  for (const int row : damage.rows) {
    for (int column = 1; column <= screen::kColumns; ++column) {
      if (damage.Cell(row, column)) DrawCell(screen, row, column);
    }
  }
}

// Only a cell that shows something new reaches curses.
void TerminalFrontEnd::DrawCell(const screen::Screen& screen, int row, int column) {
  const frontend::TerminalCell cell = frontend::TerminalCellOf(screen, row, column);
  frontend::TerminalCell& shown = shown_[static_cast<std::size_t>(row - 1) * screen::kColumns +
                                         static_cast<std::size_t>(column - 1)];
  if (shown == cell) return;
  shown = cell;
  const wchar_t glyph[] = {static_cast<wchar_t>(cell.character), L'\0'};
  const CellStyle style = StyleOf(terminal_->palette, cell.foreground, cell.background);
  cchar_t drawn{};
  setcchar(&drawn, glyph, AttributesOf(style), static_cast<short>(style.pair), nullptr);
  mvwadd_wchnstr(stdscr, row - 1, column - 1, &drawn, 1);
}

// The terminal's rows below the screen when it has them, its title otherwise.
void TerminalFrontEnd::ShowNoticeLine() {
  if (screen_rows_ == 0 || TooSmall(screen_rows_) || line_.Version() == shown_line_) return;
  shown_line_ = line_.Version();
  if (LINES <= screen_rows_) {
    title_due_ = true;
    return;
  }
  int cursor_row = 0;
  int cursor_column = 0;
  getyx(stdscr, cursor_row, cursor_column);
  const std::vector<std::string> lines = WrapText(line_.Text(), COLS);
  for (int row = screen_rows_; row < LINES; ++row) {
    const auto index = static_cast<std::size_t>(row - screen_rows_);
    wmove(stdscr, row, 0);
    if (index < lines.size()) waddstr(stdscr, lines[index].c_str());
    wclrtoeol(stdscr);
  }
  wmove(stdscr, cursor_row, cursor_column);
}

// Written after curses has sent its own output: the terminal's status line capability (tmux's),
// or xterm's title sequence where the terminal says it has one.
void TerminalFrontEnd::ShowTitleWhenDue() {
  if (!title_due_) return;
  title_due_ = false;
  const char* to_status = tigetstr("tsl");
  const char* from_status = tigetstr("fsl");
  // NOLINTBEGIN(performance-no-int-to-ptr): curses' own mark of a capability that is no string
  const bool status_line = to_status != nullptr && to_status != reinterpret_cast<char*>(-1) &&
                           from_status != nullptr && from_status != reinterpret_cast<char*>(-1);
  // NOLINTEND(performance-no-int-to-ptr)
  if (!status_line && tigetflag("XT") <= 0) return;
  const std::string title = frontend::TitleText(line_.Text());
  if (g_saved_title_on == nullptr) {
    std::fputs(kSaveTitle, terminal_->output);
    g_saved_title_on = terminal_->output;
  }
  if (status_line) {
    std::fprintf(terminal_->output, "%s%s%s", to_status, title.c_str(), from_status);
  } else {
    std::fprintf(terminal_->output, "\x1b]2;%s\a", title.c_str());
  }
  std::fflush(terminal_->output);
}

void TerminalFrontEnd::PlaceCursor(const screen::Screen& screen) {
  if (!screen.CursorVisible()) {
    curs_set(0);
    return;
  }
  curs_set(1);
  // After column 80 the cursor waits beyond the row; the terminal shows it on the last column.
  wmove(stdscr, screen.CursorRow() - 1, std::min(screen.CursorColumn(), screen::kColumns) - 1);
}

std::optional<frontend::Event> TerminalFrontEnd::Poll() {
  if (restored_) return std::nullopt;
  ReadPendingInput();
  if (events_.empty()) return std::nullopt;
  const frontend::Event event = events_.front();
  events_.pop_front();
  return event;
}

void TerminalFrontEnd::ReadPendingInput() {
  const std::size_t waiting = events_.size();
  ReadKeys();
  if (events_.size() != waiting) line_.Dismiss();
}

void TerminalFrontEnd::ReadKeys() {
  wint_t code = 0;
  for (int kind; (kind = wget_wch(stdscr, &code)) != ERR;) {
    if (HandleSpecialKey(kind, code)) continue;
    frontend::TerminalInput input{code, kind == KEY_CODE_YES, false};
    // ncurses has no Alt: an Escape with a key already behind it is Alt and that key.
    if (!input.key_code && code == frontend::kEscape && (kind = wget_wch(stdscr, &code)) != ERR) {
      const bool special = kind == KEY_CODE_YES && (code == KEY_RESIZE || code == KEY_MOUSE);
      if (!special) input = {code, kind == KEY_CODE_YES, true};
      for (const frontend::Event& event : frontend::DecodeKey(input)) events_.push_back(event);
      if (special) HandleSpecialKey(kind, code);
      continue;
    }
    for (const frontend::Event& event : frontend::DecodeKey(input)) events_.push_back(event);
  }
}

bool TerminalFrontEnd::HandleSpecialKey(int kind, unsigned code) {
  if (kind != KEY_CODE_YES) return false;
  if (code == KEY_RESIZE) {
    redraw_all_ = true;
    resized_ = true;
    shown_size_notice_.clear();
    return true;
  }
  if (code == KEY_MOUSE) {
    TakeMouseEvent();
    return true;
  }
  return false;
}

void TerminalFrontEnd::TakeMouseEvent() {
  MEVENT mouse{};
  if (getmouse(&mouse) != OK || (mouse.bstate & BUTTON1_PRESSED) == 0) return;
  // A click on the size notice, or beside the screen, has no cell to land on.
  if (screen_rows_ == 0 || TooSmall(screen_rows_)) return;
  if (mouse.y >= screen_rows_ || mouse.x >= screen::kColumns) return;
  events_.push_back(frontend::Event::ClickAt(mouse.y + 1, mouse.x + 1));
}

void TerminalFrontEnd::WaitUntil(double deadline) { Wait(deadline, true); }

void TerminalFrontEnd::SleepUntil(double deadline) { Wait(deadline, false); }

void TerminalFrontEnd::Wait(double deadline, bool input_ends_wait) {
  frontend::AskForNoTimerSlack();
  for (;;) {
    if (restored_) {
      const double left = (deadline - clock_.Now()) / clock_.TimeScale();
      const timespec sleep = RealTimeOf(left);
      if (!input_ends_wait && left > 0) nanosleep(&sleep, nullptr);
      return;
    }
    ReadPendingInput();
    // After a resize the caller presents again before it waits.
    if (input_ends_wait && (!events_.empty() || resized_)) return;
    DrawHeldWhenDue();
    double seconds = deadline < 0 ? -1.0 : (deadline - clock_.Now()) / clock_.TimeScale();
    if (deadline >= 0 && seconds <= 0) return;
    const double held = pace_.SecondsToHeld(frontend::RealSeconds());
    if (held >= 0 && (seconds < 0 || held < seconds)) seconds = held;
    pollfd input{terminal_->input_fd, POLLIN, 0};
    const timespec timeout = RealTimeOf(std::max(seconds, 0.0));
    ppoll(&input, 1, seconds < 0 ? nullptr : &timeout, &terminal_->wait_mask);
  }
}

void TerminalFrontEnd::Bell() {
  if (!restored_) beep();
}

void TerminalFrontEnd::Tone(int, double) { ++tones_; }

void TerminalFrontEnd::SoundAlarm(int frequency_hz, double ticks) {
  Tone(frequency_hz, ticks);
  Bell();
}

void TerminalFrontEnd::Notice(const std::string& text) {
  notices_.push_back(text);
  line_.Notice(text);
  if (restored_ || screen_rows_ == 0 || TooSmall(screen_rows_)) return;
  ShowNoticeLine();
  wrefresh(stdscr);
  ShowTitleWhenDue();
}

void TerminalFrontEnd::Status(const std::string& text) { line_.Status(text); }

}  // namespace veltrane::frontend::terminal
