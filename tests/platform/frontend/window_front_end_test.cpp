// SPDX-License-Identifier: MIT
// The window front-end with no display: SDL's offscreen video and dummy audio, the window's pixels
// read back, SDL events pushed as the operator's keys and clicks.
#include "platform/frontend/window/window_front_end.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>

#include "platform/frontend/event_printer.h"

namespace veltrane::frontend::window {
namespace {

using frontend::Event;

constexpr int kScale = 2;
// At this rate the gap between drawings is a nanosecond, so a Present is drawn at once and
// ShownPixels can be compared straight after it.
constexpr double kEveryPresentDraws = 1e9;  // the pace has a test of its own

// No display and no sound card. The window keeps GL (and Mesa's EGL, whose allocations the leak
// checker reports) out of its surface by itself.
void UseNoDisplay() {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
}

class WindowFrontEndTest : public ::testing::Test {
 protected:
  // SDL reads these variables when its subsystems start. Each test's fixture opens a window as it
  // is constructed, so they must be set before the first fixture object exists.
  static void SetUpTestSuite() { UseNoDisplay(); }

  // SDL_PushEvent returns 1 when the event was queued, 0 when a filter dropped it and a negative
  // number on an error, so anything but 1 fails the test.
  static void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }

  static void PushKey(SDL_Keycode key, Uint16 modifiers) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = key;
    event.key.keysym.mod = modifiers;
    Push(event);
  }

  static void PushText(const char* utf8) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    // The event was zeroed and the last byte is never written, so the text stays terminated even
    // when a longer string is cut.
    std::strncpy(event.text.text, utf8, sizeof event.text.text - 1);
    Push(event);
  }

  static void PushClick(int x, int y) {
    SDL_Event event{};
    event.type = SDL_MOUSEBUTTONDOWN;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.x = x;
    event.button.y = y;
    Push(event);
  }

  // The events pushed so far, as the window's thread delivers them: up to a sentinel key pushed
  // last (SDL's queue is read in order).
  std::vector<Event> PollAll() {
    PushKey(SDLK_F2, KMOD_NONE);
    const Event sentinel = Event::Extended(frontend::scan::kF1 + 1);
    std::vector<Event> events;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < until) {
      window_.WaitUntil(clock_.Now() + 0.1);
      while (const std::optional<Event> event = window_.Poll()) {
        if (*event == sentinel) return events;
        events.push_back(*event);
      }
    }
    ADD_FAILURE() << "the sentinel key never came through";
    return events;
  }

  time::RealClock clock_;
  // The window is given the clock, which is why the clock is declared before it.
  WindowFrontEnd window_{clock_, kScale, kEveryPresentDraws};
  screen::Screen screen_;
};

struct ScreenCase {
  const char* name;
  std::function<void(screen::Screen&)> draw;
};

// The window shows the renderer's picture of `screen`, every pixel scaled up.
void ExpectShown(const picture::Picture& shown, const screen::Screen& screen) {
  static const picture::PcFonts fonts = picture::LoadPcFonts();
  const picture::Picture expected = picture::RenderScreen(screen, fonts);
  ASSERT_EQ(shown.width, screen::kPixelWidth * kScale);
  ASSERT_EQ(shown.height, screen::kPixelHeight * kScale);
  int differing = 0;
  for (int y = 0; y < expected.height; ++y) {
    for (int x = 0; x < expected.width; ++x) {
      const bool same = shown.At(x * kScale, y * kScale) == expected.At(x, y) &&
                        shown.At(x * kScale + 1, y * kScale + 1) == expected.At(x, y);
      if (!same && differing++ == 0) ADD_FAILURE() << "first difference at " << x << ',' << y;
    }
  }
  EXPECT_EQ(differing, 0);
}

TEST_F(WindowFrontEndTest, ShowsTheScreenAsTheRendererDrawsIt) {
  const ScreenCase cases[] = {
      {"menu screen text",
       [](screen::Screen& screen) {
         screen.SetColors(14, 1);
         screen.Clear();
         screen.PutText(1, 1, "\xC9\xCD File  Edit \xBB", 15, 4);
         screen.PutText(25, 70, "Ready", 0, 7);
       }},
      {"43 rows",
       [](screen::Screen& screen) {
         screen.SetMode(screen::Mode::Text43);
         screen.PutText(43, 1, "last row", 10, 0);
       }},
      {"graphics",
       [](screen::Screen& screen) {
         screen.SetMode(screen::Mode::GraphicsColor);
         screen.PutText(2, 3, "mV", 15, 0);
         screen.FillRect(100, 100, 300, 120, 12);
         screen.SetPixel(639, 349, 9);
       }},
  };
  for (const ScreenCase& test : cases) {
    SCOPED_TRACE(test.name);
    screen::Screen screen;
    test.draw(screen);
    window_.Present(screen);
    ExpectShown(window_.ShownPixels(), screen);
  }
}

// The window draws only what changed since its last drawing: one screen changed step by step, as
// the run display changes, shows each step whole, the cursor's underline gone from where it was.
TEST_F(WindowFrontEndTest, ShowsEachChangeOfTheSameScreen) {
  const ScreenCase steps[] = {
      {"graphics", [](screen::Screen& s) { s.SetMode(screen::Mode::GraphicsColor); }},
      {"text", [](screen::Screen& s) { s.PutText(1, 1, "0 TREF  -0.4498", 7, 0); }},
      {"a trace over the text", [](screen::Screen& s) { s.FillRect(0, 3, 200, 4, 13); }},
      {"the text again", [](screen::Screen& s) { s.PutText(1, 9, "-0.4501", 7, 0); }},
      {"pixels below the last row", [](screen::Screen& s) { s.FillRect(300, 340, 420, 349, 10); }},
      {"a scroll",
       [](screen::Screen& s) {
         s.Locate(43, 1);
         s.Write("\n");
       }},
      {"text mode", [](screen::Screen& s) { s.SetMode(screen::Mode::Text25); }},
  };
  for (const ScreenCase& step : steps) {
    SCOPED_TRACE(step.name);
    step.draw(screen_);
    window_.Present(screen_);
    ExpectShown(window_.ShownPixels(), screen_);
  }
  SCOPED_TRACE("the cursor lit, then moved away and hidden");
  screen_.PutText(5, 5, "Name:", 15, 1);  // the underline lies under the capital's foot
  screen_.Locate(5, 5);
  screen_.ShowCursor(true);
  window_.Present(screen_);
  const int x = 4 * 8 * kScale + 1;
  const int y = (4 * 14 + 12) * kScale;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  bool lit = false;
  while (!lit && std::chrono::steady_clock::now() < until) {
    lit = window_.ShownPixels().At(x, y) == picture::kEgaColors[15];
    if (!lit) SDL_Delay(20);
  }
  EXPECT_TRUE(lit);
  screen_.Locate(6, 1);
  screen_.ShowCursor(false);
  window_.Present(screen_);
  ExpectShown(window_.ShownPixels(), screen_);
}

TEST_F(WindowFrontEndTest, DrawsTheVisibleCursorAsAnUnderlineThatBlinks) {
  screen_.PutText(3, 5, " ", 14, 0);  // a blank, so that only the cursor lights the cell
  screen_.Locate(3, 5);
  screen_.ShowCursor(true);
  window_.Present(screen_);
  // The underline's pixel rows 11 and 12 of the 14 in the cell, at some moment of the blink.
  const int x = 4 * 8 * kScale + 1;
  // Row 3, column 5 starts at pixel (32, 28). Eleven rows down and doubled by the scale, the point
  // read is x = 65, y = 78.
  const int y = (2 * 14 + 11) * kScale;
  bool lit = false;
  bool dark = false;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  // Nothing is presented inside the loop, so the cursor has to blink without help from the
  // program. The loop ends as soon as both states were seen, or after two seconds.
  while (!(lit && dark) && std::chrono::steady_clock::now() < until) {
    const picture::Rgb shown = window_.ShownPixels().At(x, y);
    lit = lit || shown == picture::kEgaColors[14];
    dark = dark || shown == picture::kEgaColors[0];
    SDL_Delay(20);
  }
  EXPECT_TRUE(lit);
  EXPECT_TRUE(dark);
}

TEST_F(WindowFrontEndTest, DeliversKeysAndTypedText) {
  PushKey(SDLK_F9, KMOD_NONE);
  // A plain letter key gives no event itself; its character comes from the text event that
  // follows. That is why this key and its text yield a single 'a' in the expected list.
  PushKey(SDLK_a, KMOD_NONE);
  PushText("a");
  PushKey(SDLK_f, KMOD_LALT);
  PushText("f");  // the text of Alt+F is not typed
  PushKey(SDLK_e, KMOD_NONE);
  PushText("\xC3\xA9");
  PushKey(SDLK_TAB, KMOD_LSHIFT);
  const std::vector<Event> expected = {
      Event::Extended(67), Event::Char('a'), Event::Extended(frontend::scan::AltLetter('f')),
      Event::Char(0x82), Event::Extended(frontend::scan::kShiftTab)};
  EXPECT_EQ(PollAll(), expected);
}

TEST_F(WindowFrontEndTest, DeliversLeftClicksAtTheirCellByTheScreensRows) {
  window_.Present(screen_);
  // Divided by the scale this is pixel (75, 41). With cells of 8 x 14 that is 75 / 8 = 9 and 41 /
  // 14 = 2, so counting from 1 it is row 3, column 10.
  PushClick((9 * 8 + 3) * kScale, (2 * 14 + 13) * kScale);
  PushClick(0, 0);
  // The right button must produce no event, so the list below holds only the two left clicks.
  SDL_Event right{};
  right.type = SDL_MOUSEBUTTONDOWN;
  right.button.button = SDL_BUTTON_RIGHT;
  Push(right);
  EXPECT_EQ(PollAll(), (std::vector<Event>{Event::ClickAt(3, 10), Event::ClickAt(1, 1)}));

  screen_.SetMode(screen::Mode::Text43);
  // Presenting again matters: clicks are matched to the rows of the screen last shown, and in this
  // mode a cell is 8 pixels high instead of 14.
  window_.Present(screen_);
  PushClick((79 * 8 + 7) * kScale, (42 * 8 + 7) * kScale);
  // 346 / 8 = 43 would be a 44th row. The strip under the last row belongs to no cell, so the
  // click is dropped and not moved to row 43.
  PushClick(5, 346 * kScale);  // below the last row
  EXPECT_EQ(PollAll(), (std::vector<Event>{Event::ClickAt(43, 80)}));
}

TEST_F(WindowFrontEndTest, ClosingTheWindowEndsEveryLaterRead) {
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  Push(quit);
  EXPECT_THROW(window_.WaitUntil(clock_.Now() + 10), WindowClosed);
  EXPECT_THROW(window_.Poll(), WindowClosed);
  EXPECT_THROW(window_.Poll(), WindowClosed);
}

TEST_F(WindowFrontEndTest, WaitsUntilItsDeadlineOrAnEvent) {
  window_.Present(screen_);
  const double deadline = clock_.Now() + 0.2;
  window_.WaitUntil(deadline);
  EXPECT_GE(clock_.Now(), deadline);
  EXPECT_LT(clock_.Now(), deadline + 0.5);

  // The key is queued before the wait starts, so the wait should return almost at once. It must
  // not consume the event, since the Poll below still expects it.
  PushKey(SDLK_ESCAPE, KMOD_NONE);
  const double far = clock_.Now() + 30;
  window_.WaitUntil(far);
  EXPECT_LT(clock_.Now(), far - 25);
  EXPECT_EQ(window_.Poll(), Event::Char(frontend::kEscape));
}

TEST(WindowFrontEndTimeScale, WaitsInRealTimeScaledByTheClock) {
  // This test does not use the fixture, so it has to choose the drivers itself before its window
  // is created.
  UseNoDisplay();
  const time::RealClock fast(10.0);
  WindowFrontEnd window(fast, 1);
  const auto start = std::chrono::steady_clock::now();
  const double deadline = fast.Now() + 3.0;  // 0.3 s of real time
  window.WaitUntil(deadline);
  const double real =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // Both bounds are needed: the clock must have reached the deadline, and real time must stay well
  // under the 3 s that a wait ignoring the scale would take.
  EXPECT_GE(fast.Now(), deadline);
  EXPECT_LT(real, 1.0);
}

TEST_F(WindowFrontEndTest, SoundsWithoutBlockingOnTheDummyDevice) {
  const auto start = std::chrono::steady_clock::now();
  window_.Bell();
  window_.Tone(440, 18.2);
  window_.Tone(20, 9.1);  // below the speaker's range: a rest
  const double real =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // The calls have to queue their sound and return; playing it before returning would show up in
  // the time measured here.
  EXPECT_LT(real, 0.5);
}

}  // namespace
}  // namespace veltrane::frontend::window
