// SPDX-License-Identifier: MIT
// The window front-end's SDL side: the only file, with the sound, that includes SDL.
#include "platform/frontend/window/window_front_end.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "platform/frontend/window/window_keys.h"
#include "platform/frontend/window/window_sound.h"
#include "platform/runtime/runtime_error.h"

namespace veltrane::window {

namespace {

constexpr Uint64 kBlinkMs = 267;  // the adapter's cursor blink: 16 frames on, 16 off, at 60 Hz
constexpr double kTicksPerSecond = 18.2;
constexpr int kBellHz = 800;
constexpr double kBellSeconds = 0.25;
constexpr int kText25CellHeight = 14;
constexpr int kCellHeight = 8;

[[noreturn]] void RefuseWithSdlError(const char* what) {
  throw runtime::RuntimeError(runtime::ErrorCode::Refused, {}, 0,
                              std::string(what) + ": " + SDL_GetError());
}

int CellHeightOf(screen::Mode mode) {
  return mode == screen::Mode::Text25 ? kText25CellHeight : kCellHeight;
}

// The underline's first pixel row in its cell, as the adapter placed the cursor by default.
int UnderlineTop(int cell_height) { return cell_height == kText25CellHeight ? 11 : 6; }

constexpr double kShortestEventWait = 0.002;

// The whole milliseconds of a wait; what is left over is waited for by the next pass.
int WholeMilliseconds(double seconds) {
  constexpr double kLongest = 1e9;
  return static_cast<int>(std::clamp(std::floor(seconds * 1000.0), 1.0, kLongest));
}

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

void RequireVisibleDriver() {
  const char* name = SDL_GetCurrentVideoDriver();
  const std::string_view driver = name == nullptr ? "" : name;
  if (!OnPurpose() && (driver == "offscreen" || driver == "dummy")) RefuseWithoutDisplay();
}

}  // namespace

struct WindowFrontEnd::Sdl {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  std::unique_ptr<WindowSound> sound;

  ~Sdl() {
    sound.reset();
    if (texture != nullptr) SDL_DestroyTexture(texture);
    if (renderer != nullptr) SDL_DestroyRenderer(renderer);
    if (window != nullptr) SDL_DestroyWindow(window);
    SDL_Quit();
  }
};

// What the window's display shows a second, 60 when it does not tell.
double WindowFrontEnd::DisplayRate() const {
  SDL_DisplayMode display{};
  const int shown_on = SDL_GetWindowDisplayIndex(sdl_->window);
  if (shown_on < 0 || SDL_GetCurrentDisplayMode(shown_on, &display) != 0 ||
      display.refresh_rate <= 0) {
    return frontend::kPresentsPerSecond;
  }
  return display.refresh_rate;
}

WindowFrontEnd::WindowFrontEnd(const time::RealClock& clock, int scale, double presents_per_second)
    : clock_(clock), fonts_(picture::LoadPcFonts()) {
  // Nearest pixels: the scaled picture keeps the fonts' sharp edges.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
  RequireDisplayNamed();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) RefuseWithSdlError("cannot open a window");
  sdl_ = std::make_unique<Sdl>();
  RequireVisibleDriver();
  scale = std::max(scale, 1);
  sdl_->window = SDL_CreateWindow("veltrane", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  screen::kPixelWidth * scale, screen::kPixelHeight * scale, 0);
  if (sdl_->window == nullptr) RefuseWithSdlError("cannot open a window");
  sdl_->renderer = SDL_CreateRenderer(sdl_->window, -1, 0);
  if (sdl_->renderer == nullptr)
    sdl_->renderer = SDL_CreateRenderer(sdl_->window, -1, SDL_RENDERER_SOFTWARE);
  if (sdl_->renderer == nullptr) RefuseWithSdlError("cannot draw in the window");
  sdl_->texture =
      SDL_CreateTexture(sdl_->renderer, SDL_PIXELFORMAT_RGB24, SDL_TEXTUREACCESS_STREAMING,
                        screen::kPixelWidth, screen::kPixelHeight);
  if (sdl_->texture == nullptr) RefuseWithSdlError("cannot draw in the window");
  sdl_->sound = std::make_unique<WindowSound>();
  pace_ = frontend::PresentPace(presents_per_second > 0 ? presents_per_second : DisplayRate());
  SDL_StartTextInput();
}

WindowFrontEnd::~WindowFrontEnd() = default;

void WindowFrontEnd::Present(screen::Screen& screen) {
  presented_ = &screen;
  if (pace_.MayDraw(frontend::RealSeconds())) Draw(screen);
}

void WindowFrontEnd::DrawHeldWhenDue() {
  if (presented_ != nullptr && pace_.SecondsToHeld(frontend::RealSeconds()) == 0.0)
    Draw(*presented_);
}

void WindowFrontEnd::Draw(screen::Screen& screen) {
  pace_.Drawn(frontend::RealSeconds());
  ShowNoticeLine();
  screen.TakeDamage();  // the whole picture is drawn again; the cells are not needed
  if (!drawn_ || screen.Version() != shown_version_) {
    const picture::Picture picture = picture::RenderScreen(screen, fonts_);
    SDL_UpdateTexture(sdl_->texture, nullptr, picture.rgb.data(), picture.width * 3);
    shown_version_ = screen.Version();
    screen_rows_ = screen.Rows();
    const screen::Cell& under =
        screen.CellAt(screen.CursorRow(), std::min(screen.CursorColumn(), screen::kColumns));
    cursor_ = {screen.CursorVisible(), screen.CursorRow(),
               std::min(screen.CursorColumn(), screen::kColumns),
               CellHeightOf(screen.CurrentMode()),
               picture::ShownColor(screen.CurrentMode(), under.foreground)};
    drawn_ = true;
    frame_stale_ = true;
  }
  ShowFrameIfStale();
}

bool WindowFrontEnd::CursorLit() const {
  return cursor_.visible && (SDL_GetTicks64() / kBlinkMs) % 2 == 0;
}

double WindowFrontEnd::BlinkWaitSeconds() const {
  return static_cast<double>(kBlinkMs - SDL_GetTicks64() % kBlinkMs) / 1000.0;
}

void WindowFrontEnd::DrawFrame() {
  SDL_SetRenderDrawColor(sdl_->renderer, 0, 0, 0, SDL_ALPHA_OPAQUE);
  SDL_RenderClear(sdl_->renderer);
  SDL_RenderCopy(sdl_->renderer, sdl_->texture, nullptr, nullptr);
  if (!CursorLit()) return;
  int width = 0;
  int height = 0;
  SDL_GetRendererOutputSize(sdl_->renderer, &width, &height);
  const int top = (cursor_.row - 1) * cursor_.cell_height + UnderlineTop(cursor_.cell_height);
  const int left = (cursor_.column - 1) * screen::kCellPixels;
  const SDL_Rect underline{left * width / screen::kPixelWidth, top * height / screen::kPixelHeight,
                           screen::kCellPixels * width / screen::kPixelWidth,
                           2 * height / screen::kPixelHeight};
  SDL_SetRenderDrawColor(sdl_->renderer, cursor_.color.red, cursor_.color.green, cursor_.color.blue,
                         SDL_ALPHA_OPAQUE);
  SDL_RenderFillRect(sdl_->renderer, &underline);
}

void WindowFrontEnd::ShowFrameIfStale() {
  const bool lit = CursorLit();
  if (!drawn_ || (!frame_stale_ && lit == shown_cursor_lit_)) return;
  DrawFrame();
  SDL_RenderPresent(sdl_->renderer);
  frame_stale_ = false;
  shown_cursor_lit_ = lit;
}

picture::Picture WindowFrontEnd::ShownPixels() {
  int width = 0;
  int height = 0;
  SDL_GetRendererOutputSize(sdl_->renderer, &width, &height);
  DrawFrame();
  picture::Picture shown{width, height,
                         std::vector<std::uint8_t>(static_cast<std::size_t>(width * height * 3))};
  SDL_RenderReadPixels(sdl_->renderer, nullptr, SDL_PIXELFORMAT_RGB24, shown.rgb.data(), width * 3);
  frame_stale_ = true;  // the frame drawn for reading was not shown
  return shown;
}

std::optional<frontend::Event> WindowFrontEnd::Poll() {
  ReadPendingEvents();
  if (events_.empty()) return std::nullopt;
  const frontend::Event event = events_.front();
  events_.pop_front();
  return event;
}

void WindowFrontEnd::ReadPendingEvents() {
  if (closed_) throw WindowClosed();
  for (SDL_Event event; SDL_PollEvent(&event) != 0;) TakeEvent(event);
}

void WindowFrontEnd::TakeEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      closed_ = true;
      throw WindowClosed();
    case SDL_KEYDOWN:
      line_.Dismiss();
      TakeKey(event.key.keysym.sym, event.key.keysym.mod);
      break;
    case SDL_TEXTINPUT:
      TakeText(event.text.text);
      break;
    case SDL_MOUSEBUTTONDOWN:
      line_.Dismiss();
      if (event.button.button == SDL_BUTTON_LEFT) TakeClick(event.button.x, event.button.y);
      break;
    case SDL_WINDOWEVENT:
      frame_stale_ = true;  // shown again, resized or uncovered
      break;
    default:
      break;
  }
}

void WindowFrontEnd::TakeKey(int key, std::uint16_t modifiers) {
  swallow_text_ = SwallowsText(modifiers);
  if (const std::optional<frontend::Event> mapped = EventOfKey(key, modifiers))
    events_.push_back(*mapped);
}

void WindowFrontEnd::TakeText(const char* text) {
  if (std::exchange(swallow_text_, false)) return;
  for (const frontend::Event& typed : EventsOfText(text)) events_.push_back(typed);
}

void WindowFrontEnd::TakeClick(int x, int y) {
  int width = 0;
  int height = 0;
  SDL_GetWindowSize(sdl_->window, &width, &height);
  if (width <= 0 || height <= 0 || x < 0 || y < 0) return;
  const int pixel_x = x * screen::kPixelWidth / width;
  const int pixel_y = y * screen::kPixelHeight / height;
  const int row = pixel_y / (screen_rows_ == 25 ? kText25CellHeight : kCellHeight) + 1;
  const int column = pixel_x / screen::kCellPixels + 1;
  // The 43-row screens leave six pixel rows below their last row.
  if (row > screen_rows_ || column > screen::kColumns) return;
  events_.push_back(frontend::Event::ClickAt(row, column));
}

void WindowFrontEnd::WaitUntil(double deadline) { Wait(deadline, true); }

void WindowFrontEnd::SleepUntil(double deadline) { Wait(deadline, false); }

void WindowFrontEnd::Wait(double deadline, bool input_ends_wait) {
  ReadPendingEvents();
  while (!input_ends_wait || events_.empty()) {
    DrawHeldWhenDue();
    ShowFrameIfStale();
    const double left = (deadline - clock_.Now()) / clock_.TimeScale();
    if (deadline >= 0 && left <= 0) return;
    double wait = deadline < 0 ? -1.0 : left;
    if (cursor_.visible) wait = wait < 0 ? BlinkWaitSeconds() : std::min(wait, BlinkWaitSeconds());
    const double held = pace_.SecondsToHeld(frontend::RealSeconds());
    if (held >= 0) wait = wait < 0 ? held : std::min(wait, held);
    // SDL waits in whole milliseconds: a shorter wait (a fast clock's next tick) sleeps for its
    // real length, events read when it ends, so that the clock's rate is kept between drawings.
    if (wait >= 0 && wait < kShortestEventWait) {
      std::this_thread::sleep_for(std::chrono::duration<double>(wait));
      ReadPendingEvents();
      continue;
    }
    SDL_Event event;
    const int got =
        wait < 0 ? SDL_WaitEvent(&event) : SDL_WaitEventTimeout(&event, WholeMilliseconds(wait));
    if (got != 0) TakeEvent(event);
  }
}

void WindowFrontEnd::Bell() { sdl_->sound->Play(kBellHz, kBellSeconds); }

void WindowFrontEnd::Tone(int frequency_hz, double ticks) {
  sdl_->sound->Play(frequency_hz, ticks / kTicksPerSecond / clock_.TimeScale());
}

void WindowFrontEnd::Notice(const std::string& text) { line_.Notice(text); }

void WindowFrontEnd::Status(const std::string& text) { line_.Status(text); }

void WindowFrontEnd::ShowNoticeLine() {
  if (line_.Version() == shown_line_) return;
  shown_line_ = line_.Version();
  SDL_SetWindowTitle(sdl_->window, frontend::TitleText(line_.Text()).c_str());
}

}  // namespace veltrane::window
