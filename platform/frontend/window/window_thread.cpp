// SPDX-License-Identifier: MIT
// The window's SDL video side: with the sound, the only files that include SDL.
#include "platform/frontend/window/window_thread.h"

#include <SDL.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/frontend/window/window_front_end.h"
#include "platform/frontend/window/window_keys.h"
#include "platform/runtime/runtime_error.h"

namespace veltrane::frontend::window {

namespace {

constexpr Uint64 kBlinkMs = 267;  // the adapter's cursor blink: 16 frames on, 16 off, at 60 Hz
constexpr int kIdleWaitMs = 250;  // a wake-up event ends the wait sooner
constexpr int kText25CellHeight = 14;
constexpr int kCellHeight = 8;
constexpr int kDrawingNice = 5;  // a third of a thread's share of a busy core

[[noreturn]] void RefuseWithSdlError(const char* what) {
  throw runtime::RuntimeError(runtime::ErrorCode::Refused, {}, 0,
                              std::string(what) + ": " + SDL_GetError());
}

int CellHeightOf(screen::Mode mode) {
  return mode == screen::Mode::Text25 ? kText25CellHeight : kCellHeight;
}

// The underline's first pixel row in its cell, as the adapter placed the cursor by default.
int UnderlineTop(int cell_height) { return cell_height == kText25CellHeight ? 11 : 6; }

// SDL falls back to a window nobody sees when there is no display; only a run that asked for
// such a driver on purpose (SDL_VIDEODRIVER, as the tests do) may have one. Without DISPLAY or
// WAYLAND_DISPLAY SDL is not even started: its probing would print errors of its own.
bool OnPurpose() { return std::getenv("SDL_VIDEODRIVER") != nullptr; }

[[noreturn]] void RefuseWithoutDisplay() {
  throw runtime::RuntimeError(runtime::ErrorCode::Refused, {}, 0,
                              "no display to open a window on (DISPLAY is not set); run it in a "
                              "terminal, or set DISPLAY");
}

void RequireDisplayNamed() {
  if (!OnPurpose() && std::getenv("DISPLAY") == nullptr &&
      std::getenv("WAYLAND_DISPLAY") == nullptr) {
    RefuseWithoutDisplay();
  }
}

// X11's shared-memory images (and the offscreen driver's memory) take a changed rectangle as it
// is; SDL would otherwise put a GL texture behind the window's surface and draw all of it at each
// frame, and under a software GL (a virtual X server, no graphics card) that is Mesa's threads on
// every core. Other drivers (Wayland) have no surface of their own and keep SDL's choice, as does
// a run that sets SDL_FRAMEBUFFER_ACCELERATION.
void KeepOwnFramebuffer() {
  const char* name = SDL_GetCurrentVideoDriver();
  const std::string_view driver = name == nullptr ? "" : name;
  if (driver == "x11" || driver == "offscreen") SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
}

void RequireVisibleDriver() {
  const char* name = SDL_GetCurrentVideoDriver();
  const std::string_view driver = name == nullptr ? "" : name;
  if (!OnPurpose() && (driver == "offscreen" || driver == "dummy")) RefuseWithoutDisplay();
}

// The drawing gives way to the program's thread where the two share a core: at a fast clock a
// tick falls due every 0.1 ms, and one the program misses is a record shown late. On Linux the
// nice value is each thread's own.
void GiveWayToTheProgram() { setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), kDrawingNice); }

// The damage of two hand-overs, the second after the first.
void JoinDamage(screen::Screen::Damage& joined, const screen::Screen::Damage& later) {
  joined.mode_changed = joined.mode_changed || later.mode_changed;
  joined.cells |= later.cells;
  std::vector<int> rows;
  std::set_union(joined.rows.begin(), joined.rows.end(), later.rows.begin(), later.rows.end(),
                 std::back_inserter(rows));
  joined.rows = std::move(rows);
}

double DisplayRateOf(SDL_Window* window) {
  SDL_DisplayMode display{};
  const int shown_on = SDL_GetWindowDisplayIndex(window);
  if (shown_on < 0 || SDL_GetCurrentDisplayMode(shown_on, &display) != 0 ||
      display.refresh_rate <= 0) {
    return 60.0;
  }
  return display.refresh_rate;
}

}  // namespace

struct WindowThread::Sdl {
  SDL_Window* window = nullptr;
  bool video = false;

  ~Sdl() {
    if (window != nullptr) SDL_DestroyWindow(window);
    if (video) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
};

WindowThread::WindowThread(int scale, picture::PcFonts fonts) : fonts_(std::move(fonts)) {
  std::promise<double> opened;
  std::future<double> rate = opened.get_future();
  thread_ =
      std::thread([this, scale, opened = std::move(opened)]() mutable { Run(scale, opened); });
  try {
    display_rate_ = rate.get();
  } catch (...) {
    thread_.join();
    throw;
  }
}

WindowThread::~WindowThread() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  Wake();
  thread_.join();
}

void WindowThread::Run(int scale, std::promise<double>& opened) {
  GiveWayToTheProgram();
  try {
    Open(scale);
    opened.set_value(DisplayRateOf(sdl_->window));
  } catch (...) {
    sdl_.reset();
    opened.set_exception(std::current_exception());
    SDL_TLSCleanup();  // SDL keeps the error text of a thread it did not start until told
    return;
  }
  for (;;) {
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, WaitMilliseconds()) != 0) {
      HandleEvent(event);
      while (SDL_PollEvent(&event) != 0) HandleEvent(event);
    }
    DrawHandedOver();
    ShowFrame();
    ServePixels();
    const std::lock_guard lock(mutex_);
    if (stopping_) break;
  }
  sdl_.reset();
  SDL_TLSCleanup();
}

void WindowThread::Open(int scale) {
  RequireDisplayNamed();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) RefuseWithSdlError("cannot open a window");
  sdl_ = std::make_unique<Sdl>();
  sdl_->video = true;
  RequireVisibleDriver();
  KeepOwnFramebuffer();
  wake_event_ = SDL_RegisterEvents(1);
  scale = std::max(scale, 1);
  sdl_->window = SDL_CreateWindow("veltrane", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  screen::kPixelWidth * scale, screen::kPixelHeight * scale, 0);
  if (sdl_->window == nullptr) RefuseWithSdlError("cannot open a window");
  if (SDL_GetWindowSurface(sdl_->window) == nullptr)
    RefuseWithSdlError("cannot draw in the window");
  SDL_StartTextInput();
}

void WindowThread::Wake() {
  {
    const std::lock_guard lock(mutex_);
    if (woken_ || wake_event_ == 0) return;
    woken_ = true;
  }
  SDL_Event wake{};
  wake.type = wake_event_;
  SDL_PushEvent(&wake);
}

int WindowThread::WaitMilliseconds() const {
  if (!cursor_.visible) return kIdleWaitMs;
  return static_cast<int>(kBlinkMs - SDL_GetTicks64() % kBlinkMs);
}

void WindowThread::Show(const screen::Screen& screen, const screen::Screen::Damage& damage,
                        const std::string& title) {
  // The copy is made before the lock (into the buffer of an earlier hand-over, so that nothing is
  // allocated), so that the window's thread never waits for it.
  if (spare_) {
    *spare_ = screen;
  } else {
    spare_.emplace(screen);
  }
  {
    const std::lock_guard lock(mutex_);
    std::swap(spare_, handed_);
    if (screen_handed_) {
      JoinDamage(handed_damage_, damage);
    } else {
      handed_damage_ = damage;
    }
    screen_handed_ = true;
    handed_rows_ = screen.Rows();
    if (title != title_) {
      title_ = title;
      title_handed_ = true;
    }
  }
  Wake();
}

bool WindowThread::EventWaiting() {
  const std::lock_guard lock(mutex_);
  if (closed_) throw WindowClosed();
  return !events_.empty();
}

std::optional<frontend::Event> WindowThread::Take() {
  const std::lock_guard lock(mutex_);
  if (closed_) throw WindowClosed();
  if (events_.empty()) return std::nullopt;
  const frontend::Event event = events_.front();
  events_.pop_front();
  return event;
}

void WindowThread::WaitUntil(Clock::time_point until, bool for_input) {
  std::unique_lock lock(mutex_);
  changed_.wait_until(lock, until, [&] { return closed_ || (for_input && !events_.empty()); });
}

picture::Picture WindowThread::ShownPixels() {
  std::promise<picture::Picture> wanted;
  std::future<picture::Picture> shown = wanted.get_future();
  {
    const std::lock_guard lock(mutex_);
    pixels_wanted_ = &wanted;
  }
  Wake();
  return shown.get();
}

void WindowThread::HandleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT: {
      const std::lock_guard lock(mutex_);
      closed_ = true;
      changed_.notify_all();
      break;
    }
    case SDL_KEYDOWN:
      TakeKey(event.key.keysym.sym, event.key.keysym.mod);
      break;
    case SDL_TEXTINPUT:
      TakeText(event.text.text);
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (event.button.button == SDL_BUTTON_LEFT) TakeClick(event.button.x, event.button.y);
      break;
    case SDL_WINDOWEVENT:
      all_unshown_ = true;  // shown again, resized or uncovered
      break;
    default:
      if (event.type == wake_event_) {
        const std::lock_guard lock(mutex_);
        woken_ = false;
      }
      break;
  }
}

void WindowThread::Push(const frontend::Event& event) {
  const std::lock_guard lock(mutex_);
  events_.push_back(event);
  changed_.notify_all();
}

void WindowThread::TakeKey(int key, std::uint16_t modifiers) {
  swallow_text_ = SwallowsText(modifiers);
  if (const std::optional<frontend::Event> mapped = EventOfKey(key, modifiers)) Push(*mapped);
}

void WindowThread::TakeText(const char* text) {
  if (std::exchange(swallow_text_, false)) return;
  for (const frontend::Event& typed : EventsOfText(text)) Push(typed);
}

void WindowThread::TakeClick(int x, int y) {
  int width = 0;
  int height = 0;
  SDL_GetWindowSize(sdl_->window, &width, &height);
  if (width <= 0 || height <= 0 || x < 0 || y < 0) return;
  int rows = 25;
  {
    const std::lock_guard lock(mutex_);
    rows = handed_rows_;
  }
  const int pixel_x = x * screen::kPixelWidth / width;
  const int pixel_y = y * screen::kPixelHeight / height;
  const int row = pixel_y / (rows == 25 ? kText25CellHeight : kCellHeight) + 1;
  const int column = pixel_x / screen::kCellPixels + 1;
  // The 43-row screens leave six pixel rows below their last row.
  if (row > rows || column > screen::kColumns) return;
  Push(frontend::Event::ClickAt(row, column));
}

void WindowThread::DrawHandedOver() {
  screen::Screen::Damage damage;
  bool screen_taken = false;
  std::optional<std::string> title;
  {
    const std::lock_guard lock(mutex_);
    if (std::exchange(screen_handed_, false)) {
      std::swap(handed_, drawing_);
      damage = std::move(handed_damage_);
      handed_damage_ = {};
      screen_taken = true;
    }
    if (std::exchange(title_handed_, false)) title = title_;
  }
  if (title) SDL_SetWindowTitle(sdl_->window, title->c_str());
  if (!screen_taken) return;
  const screen::Screen& screen = *drawing_;
  if (!drawn_) damage.mode_changed = true;
  picture::DrawDamage(picture_, screen, fonts_, damage);
  if (damage.mode_changed) all_unshown_ = true;
  unshown_ |= damage.cells;
  rows_ = screen.Rows();
  TakeCursor(screen);
  drawn_ = true;
}

// The cells under the old and the new cursor are shown again: the one to lose its underline, the
// other to gain it.
void WindowThread::TakeCursor(const screen::Screen& screen) {
  MarkCursorCell();
  const int column = std::min(screen.CursorColumn(), screen::kColumns);
  const screen::Cell& under = screen.CellAt(screen.CursorRow(), column);
  cursor_ = {screen.CursorVisible(), screen.CursorRow(), column, CellHeightOf(screen.CurrentMode()),
             picture::ShownColor(screen.CurrentMode(), under.foreground)};
  MarkCursorCell();
}

void WindowThread::MarkCursorCell() {
  if (cursor_.row < 1 || cursor_.row > screen::kMaxRows) return;
  unshown_.set(static_cast<std::size_t>((cursor_.row - 1) * screen::kColumns + cursor_.column - 1));
}

bool WindowThread::CursorLit() const {
  return cursor_.visible && (SDL_GetTicks64() / kBlinkMs) % 2 == 0;
}

// Cells first_column..last_column of a row; the last row's reach down to the picture's bottom
// (the 43-row screens leave six pixel rows under it, which graphics may draw in).
PictureRect WindowThread::CellsRect(int row, int first_column, int last_column) const {
  const int cell_height = CellHeightOf(drawing_->CurrentMode());
  return {(first_column - 1) * screen::kCellPixels, (row - 1) * cell_height,
          last_column * screen::kCellPixels,
          row == rows_ ? screen::kPixelHeight : row * cell_height};
}

void WindowThread::ShowFrame() {
  const bool lit = CursorLit();
  if (!drawn_) return;
  if (lit != shown_cursor_lit_) MarkCursorCell();
  if (!all_unshown_ && unshown_.none()) return;
  SDL_Surface* surface = SDL_GetWindowSurface(sdl_->window);
  if (surface == nullptr) return;  // tried again at the next pass
  std::vector<SDL_Rect> shown;
  {
    WindowSurface window(*surface);
    for (int row = 1; row <= rows_; ++row) {
      for (int column = 1; column <= screen::kColumns;) {
        const auto cell = [&](int at) {
          return unshown_[static_cast<std::size_t>((row - 1) * screen::kColumns + at - 1)];
        };
        if (!all_unshown_ && !cell(column)) {
          ++column;
          continue;
        }
        int last = column;
        while (last < screen::kColumns && (all_unshown_ || cell(last + 1))) ++last;
        shown.push_back(window.Put(picture_, CellsRect(row, column, last)));
        column = last + 1;
      }
    }
    if (lit) {
      const int top = (cursor_.row - 1) * cursor_.cell_height + UnderlineTop(cursor_.cell_height);
      const int left = (cursor_.column - 1) * screen::kCellPixels;
      window.Fill({left, top, left + screen::kCellPixels, top + 2}, cursor_.color);
    }
  }
  if (all_unshown_) {
    SDL_UpdateWindowSurface(sdl_->window);
  } else {
    SDL_UpdateWindowSurfaceRects(sdl_->window, shown.data(), static_cast<int>(shown.size()));
  }
  unshown_.reset();
  all_unshown_ = false;
  shown_cursor_lit_ = lit;
}

void WindowThread::ServePixels() {
  std::promise<picture::Picture>* wanted = nullptr;
  {
    const std::lock_guard lock(mutex_);
    wanted = std::exchange(pixels_wanted_, nullptr);
  }
  if (wanted == nullptr) return;
  DrawHandedOver();  // one handed over after this pass's drawing
  ShowFrame();
  SDL_Surface* surface = SDL_GetWindowSurface(sdl_->window);
  if (surface == nullptr) {
    wanted->set_exception(std::make_exception_ptr(
        runtime::RuntimeError(runtime::ErrorCode::Refused, {}, 0,
                              std::string("cannot read the window: ") + SDL_GetError())));
    return;
  }
  wanted->set_value(WindowSurface(*surface).Read());
}

}  // namespace veltrane::frontend::window
