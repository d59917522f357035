// SPDX-License-Identifier: MIT
// What every front-end does alike: keys and clicks arrive in order, a poll never blocks, a wait
// ends at its deadline or as soon as input comes, and a presented screen is shown. The terminal
// front-end runs on a pseudo-terminal, fed the bytes an xterm sends.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/frontend/event_printer.h"
#include "platform/frontend/headless/headless_front_end.h"
#include "platform/frontend/terminal/terminal_front_end.h"
#include "pty_terminal.h"

namespace veltrane::frontend {
namespace {

// Runs one set of tests against two front-ends, each behind a FrontEndUnderTest that hides how
// input gets in and how output is seen. The headless one is handed events directly and has its own
// clock; the terminal one gets bytes through a pseudo-terminal and must decode them, in real time.
// A KeyPress therefore holds both forms of the same input. The fixture builds the front-end for
// each test, presents a screen and collects events with EventsWithin.
struct KeyPress {
  const char* name;
  std::string terminal_bytes;
  Event event;
};

// The order matters. Escape comes last because its byte also begins the sequences of F9, Alt+F and
// others, so a key typed right behind it could be taken as part of one. F9 must stay at index 2,
// where a later test picks it. The click sends a press and a release but is one event, and its
// bytes give the column before the row: 11;4 is row 4, column 11.
const std::vector<KeyPress>& Keys() {
  static const std::vector<KeyPress> keys = {
      {"letter", "a", Event::Char('a')},
      {"Enter", "\r", Event::Char(kEnter)},
      {"F9", "\x1b[20~", Event::Extended(scan::kF9)},
      {"Alt+F",
       "\x1b"
       "f",
       Event::Extended(scan::AltLetter('F'))},
      {"Shift+Tab", "\x1b[Z", Event::Extended(scan::kShiftTab)},
      {"middle dot", "\u00B7", Event::Char(250)},
      {"click at row 4, column 11", "\x1b[<0;11;4M\x1b[<0;11;4m", Event::ClickAt(4, 11)},
      {"Escape", "\x1b", Event::Char(kEscape)},
  };
  return keys;
}

class FrontEndUnderTest {
 public:
  // Virtual because the fixture deletes the object through this base: the terminal's destructor
  // has to run to join its thread.
  virtual ~FrontEndUnderTest() = default;
  virtual FrontEnd& Get() = 0;
  // The clock that the front-end itself waits on. Deadlines for WaitUntil must be reckoned from
  // it, as the headless clock need not agree with real time.
  virtual double Now() = 0;
  virtual void Press(const KeyPress& key) = 0;
  // Returns without waiting for the key, so that the caller can already be in WaitUntil when it
  // comes.
  virtual void PressAfter(double seconds, const KeyPress& key) = 0;
  // Whether the operator now sees the text (no blanks in it: a terminal may skip blank cells).
  virtual bool Shows(const std::string& utf8) = 0;
};

class HeadlessUnderTest final : public FrontEndUnderTest {
 public:
  FrontEnd& Get() override { return front_end_; }
  double Now() override { return front_end_.Clock().Now(); }
  void Press(const KeyPress& key) override { front_end_.Key(key.event); }
  // Needs no thread: the delay is given to the front-end itself, ahead of the key.
  void PressAfter(double seconds, const KeyPress& key) override {
    front_end_.Advance(seconds).Key(key.event);
  }
  bool Shows(const std::string& utf8) override {
    return front_end_.ShownText().find(utf8) != std::string::npos;
  }

 private:
  frontend::headless::HeadlessFrontEnd front_end_;
};

class TerminalUnderTest final : public FrontEndUnderTest {
 public:
  ~TerminalUnderTest() override {
    // A thread destroyed while joinable ends the program. The join also has to come before the
    // members go, since the thread still writes to pty_.
    if (typist_.joinable()) typist_.join();
  }
  FrontEnd& Get() override { return front_end_; }
  double Now() override { return clock_.Now(); }
  void Press(const KeyPress& key) override { pty_.Type(key.terminal_bytes); }
  void PressAfter(double seconds, const KeyPress& key) override {
    // Assigning to a thread that is still joinable ends the program as well, so an earlier typist
    // must finish first.
    if (typist_.joinable()) typist_.join();
    // The bytes are copied into the thread, which may outlive the reference to key.
    typist_ = std::thread([this, seconds, bytes = key.terminal_bytes] {
      std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
      pty_.Type(bytes);
    });
  }
  bool Shows(const std::string& utf8) override { return pty_.WaitForOutput(utf8); }

 private:
  // Members are built in this order and destroyed in reverse: front_end_ takes clock_ and pty_
  // when it is built, so it must stay below them.
  time::RealClock clock_;
  frontend::terminal::PtyTerminal pty_{80, 25};
  frontend::terminal::TerminalFrontEnd front_end_{clock_, pty_.Options()};
  std::thread typist_;
};

struct Implementation {
  const char* name;
  // A function and not a finished object, so that each test gets a fresh front-end with no input
  // left over from another.
  std::function<std::unique_ptr<FrontEndUnderTest>()> make;
};

class FrontEndContract : public testing::TestWithParam<Implementation> {
 protected:
  FrontEndContract() : under_test_(GetParam().make()), front_end_(under_test_->Get()) {
    // A click lands only on the screen's cells, so there is a presented screen from the start.
    front_end_.Present(screen_);
  }

  // Waits until the wanted number of events has come or the time is up, and may then return fewer.
  // One wait can end with just a part of the input, so it is repeated, and each time all waiting
  // events are polled.
  std::vector<Event> EventsWithin(double seconds, std::size_t wanted) {
    std::vector<Event> events;
    const double give_up = under_test_->Now() + seconds;
    while (events.size() < wanted && under_test_->Now() < give_up) {
      front_end_.WaitUntil(give_up);
      while (const auto event = front_end_.Poll()) events.push_back(*event);
    }
    return events;
  }

  // Must stay above front_end_, which refers to an object that this one owns and is bound right
  // after it.
  std::unique_ptr<FrontEndUnderTest> under_test_;
  FrontEnd& front_end_;
  screen::Screen screen_;
};

TEST_P(FrontEndContract, KeysAndClicksArriveInTheOrderTheyCame) {
  std::vector<Event> expected;
  for (const KeyPress& key : Keys()) {
    under_test_->Press(key);
    expected.push_back(key.event);
  }
  EXPECT_EQ(EventsWithin(5, expected.size()), expected);
}

TEST_P(FrontEndContract, APollWithNothingWaitingGivesNothing) {
  EXPECT_EQ(front_end_.Poll(), std::nullopt);
}

TEST_P(FrontEndContract, AWaitWithNoInputEndsAtItsDeadline) {
  const double deadline = under_test_->Now() + 0.05;
  front_end_.WaitUntil(deadline);
  EXPECT_GE(under_test_->Now(), deadline);
  EXPECT_EQ(front_end_.Poll(), std::nullopt);
}

TEST_P(FrontEndContract, AWaitEndsAsSoonAsAKeyComes) {
  // A negative deadline means none at all, so -1 is passed on as it is and not added to the
  // current time.
  for (const double deadline_after : {30.0, -1.0}) {
    SCOPED_TRACE(deadline_after < 0 ? "no deadline" : "a deadline 30 s away");
    under_test_->PressAfter(0.05, Keys()[2]);
    const double deadline = deadline_after < 0 ? -1 : under_test_->Now() + deadline_after;
    front_end_.WaitUntil(deadline);
    if (deadline > 0) {
      EXPECT_LT(under_test_->Now(), deadline);
    }
    // On the terminal F9 is five bytes, and the wait must not end in a way that leaves this single
    // poll without the whole key.
    EXPECT_EQ(front_end_.Poll(), Keys()[2].event);
  }
}

TEST_P(FrontEndContract, APresentedScreenIsShownAndSoIsEveryChangedRow) {
  // The literal is split so that the f of "front-end" is not read as a hex digit of \xFA. That
  // character is expected as U+00B7.
  screen_.PutText(1, 1,
                  "veltrane\xFA"
                  "front-end",
                  15, 1);
  front_end_.Present(screen_);
  EXPECT_TRUE(under_test_->Shows("veltrane\u00B7front-end"));
  // The second presentation differs from the first in row 3, so this fails if changes after the
  // first screen are not sent.
  screen_.PutText(3, 20, "row-three-changed", 0, 7);
  front_end_.Present(screen_);
  EXPECT_TRUE(under_test_->Shows("row-three-changed"));
}

INSTANTIATE_TEST_SUITE_P(
    EveryFrontEnd, FrontEndContract,
    testing::Values(
        Implementation{"Headless", [] { return std::make_unique<HeadlessUnderTest>(); }},
        Implementation{"Terminal", [] { return std::make_unique<TerminalUnderTest>(); }}),
    [](const testing::TestParamInfo<Implementation>& implementation) {
      // GoogleTest puts this name into the test's own, so it must be unique and made of letters,
      // digits or underscores.
      return implementation.param.name;
    });

}  // namespace
}  // namespace veltrane::frontend
