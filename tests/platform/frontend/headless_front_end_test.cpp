// SPDX-License-Identifier: MIT
// The headless front-end: scripted input in order and on time, a clock that moves only when the
// program waits, the end of the script, and what the program showed and sounded.
#include "platform/frontend/headless/headless_front_end.h"

#include <gtest/gtest.h>

#include "platform/frontend/event_printer.h"
#include "platform/screen/screen.h"

namespace veltrane::frontend::headless {
namespace {

using frontend::Event;

// The first key is due at the start. Advance(5) moves the due time of every step added after it,
// so the click and the typed text all fall due together at start + 5. Type gives one event per
// character, not per byte: the two bytes of "é" become the single code 0x82, and the line feed
// becomes Enter.
TEST(HeadlessFrontEnd, DeliversTheScriptInOrderEachStepWhenItsTimeHasCome) {
  HeadlessFrontEnd front_end;
  front_end.Key(Event::Char('a')).Advance(5).Click(3, 10).Type("Hé\n");
  const double start = front_end.Clock().Now();

  EXPECT_EQ(front_end.Poll(), Event::Char('a'));
  EXPECT_EQ(front_end.Poll(), std::nullopt) << "the click is due 5 s later";
  // A deadline of -1 means none, so the clock jumps straight to the next step's time; Poll alone
  // never moves it.
  front_end.WaitUntil(-1);
  EXPECT_DOUBLE_EQ(front_end.Clock().Now(), start + 5);
  for (const Event& expected : {Event::ClickAt(3, 10), Event::Char('H'), Event::Char(0x82),
                                Event::Char(frontend::kEnter)}) {
    EXPECT_EQ(front_end.Poll(), expected);
  }
  EXPECT_EQ(front_end.Poll(), std::nullopt);
  EXPECT_TRUE(front_end.ScriptDone());
  // With no step left and no deadline, nothing could end this wait, so it throws instead of
  // hanging the test.
  EXPECT_THROW(front_end.WaitUntil(-1), ScriptExhausted);
}

// The only key is due at 30. A deadline of 10 comes before it and stops the clock at 10; a
// deadline of 45 comes after it, so the clock stops at 30.
TEST(HeadlessFrontEnd, WaitMovesTheClockToTheDeadlineOrTheNextStepWhicheverComesFirst) {
  HeadlessFrontEnd front_end;
  front_end.Advance(30).Key(Event::Char(frontend::kEscape));

  front_end.WaitUntil(10);
  EXPECT_DOUBLE_EQ(front_end.Clock().Now(), 10);
  EXPECT_EQ(front_end.Poll(), std::nullopt);
  front_end.WaitUntil(45);
  EXPECT_DOUBLE_EQ(front_end.Clock().Now(), 30);
  front_end.WaitUntil(45);
  EXPECT_DOUBLE_EQ(front_end.Clock().Now(), 30) << "an event is waiting: no time passes";
  EXPECT_EQ(front_end.Poll(), Event::Char(frontend::kEscape));
}

// The idle limit counts from the script's end at 60, not from the latest wait. A deadline of 150
// is 90 s past the end and within the limit of 100, while 170 is beyond it.
TEST(HeadlessFrontEnd, AfterTheScriptTheClockRunsOnToDeadlinesUpToTheIdleLimit) {
  HeadlessFrontEnd front_end;
  front_end.Advance(60).SetIdleLimit(100);

  front_end.WaitUntil(-1);
  EXPECT_DOUBLE_EQ(front_end.Clock().Now(), 60) << "a closing Advance is a step to wait for";
  EXPECT_TRUE(front_end.ScriptDone());
  front_end.WaitUntil(150);
  EXPECT_DOUBLE_EQ(front_end.Clock().Now(), 150) << "the tick's deadlines still pass";
  EXPECT_THROW(front_end.WaitUntil(170), ScriptExhausted) << "110 s past the script's end";
  EXPECT_THROW(front_end.WaitUntil(-1), ScriptExhausted);
}

// The clock had already moved to 100 before the first step was added, so F9 is due at once and "q"
// at 110. Timed from the front-end's construction, "q" would have been due at 10.
TEST(HeadlessFrontEnd, StepsAddedLaterContinueFromNowOnASharedClock) {
  time::VirtualClock clock;
  HeadlessFrontEnd front_end(clock);
  clock.Advance(100);
  front_end.Key(Event::Extended(frontend::scan::kF9)).Advance(10).Key(Event::Char('q'));

  EXPECT_EQ(front_end.Poll(), Event::Extended(frontend::scan::kF9));
  front_end.WaitUntil(-1);
  EXPECT_DOUBLE_EQ(clock.Now(), 110);
  EXPECT_EQ(front_end.Poll(), Event::Char('q'));
}

// The euro sign has no place in code page 437, 0xC3 opens a two-byte UTF-8 sequence that never
// ends, and 0x80 is a continuation byte with nothing before it.
TEST(HeadlessFrontEnd, TypedTextMustBeTypeable) {
  HeadlessFrontEnd front_end;
  EXPECT_THROW(front_end.Type("5 €"), std::invalid_argument);
  EXPECT_THROW(front_end.Type("\xC3"), std::invalid_argument);
  EXPECT_THROW(front_end.Type("\x80"), std::invalid_argument);
}

TEST(HeadlessFrontEnd, KeepsWhatWasPresentedAndSounded) {
  HeadlessFrontEnd front_end;
  screen::Screen screen;
  screen.PutText(2, 3, "Run \xFA", 15, 1);

  front_end.Present(screen);
  front_end.Bell();
  front_end.Tone(880, 4.5);
  front_end.Tone(440, 18.2);
  front_end.Notice("picture saved");

  EXPECT_EQ(front_end.Presents(), 1);
  // Row 1 is empty and gives a bare line feed. Text at column 3 has two blanks before it, and the
  // blanks after it are left out.
  const std::string first_rows = "\n  Run \u00B7\n";
  EXPECT_EQ(front_end.ShownText().substr(0, first_rows.size()), first_rows);
  EXPECT_TRUE(screen.TakeDamage().rows.empty()) << "presenting takes the damage";
  // Drawing after the present must not change ShownText, which stands for what the user last saw.
  screen.PutText(2, 3, "End", 15, 1);
  EXPECT_NE(front_end.ShownText().find("Run"), std::string::npos) << "the text as presented";
  EXPECT_EQ(front_end.Bells(), 1);
  EXPECT_EQ(front_end.Tones(), (std::vector<ToneRecord>{{880, 4.5}, {440, 18.2}}));
  EXPECT_EQ(front_end.Notices(), std::vector<std::string>{"picture saved"});
}

// A soak replays a million records, each with two tones and a status of its own: what the
// front-end keeps of them must stay bounded, the latest kept.
TEST(HeadlessFrontEnd, KeepsTheLatestTonesAndStatusesOfALongRunOnly) {
  HeadlessFrontEnd front_end;
  // Five times kKept is well over the upper bound of 2 * kKept, so the lists must have dropped old
  // entries for the checks below to pass.
  constexpr int kRecords = 5 * HeadlessFrontEnd::kKept;
  for (int record = 1; record <= kRecords; ++record) {
    front_end.Tone(record, 1.0);
    front_end.Status("record " + std::to_string(record));
  }
  EXPECT_LE(std::ssize(front_end.Tones()), 2 * HeadlessFrontEnd::kKept);
  EXPECT_GE(std::ssize(front_end.Tones()), HeadlessFrontEnd::kKept);
  EXPECT_EQ(front_end.Tones().back().frequency_hz, kRecords);
  EXPECT_LE(std::ssize(front_end.Statuses()), 2 * HeadlessFrontEnd::kKept);
  EXPECT_GE(std::ssize(front_end.Statuses()), HeadlessFrontEnd::kKept);
  EXPECT_EQ(front_end.StatusText(), "record " + std::to_string(kRecords));
  // The kept statuses must be an unbroken run up to the newest: with 10 records and 4 kept, the
  // first would be record 10 - 4 + 1 = 7.
  EXPECT_EQ(front_end.Statuses().front(),
            "record " + std::to_string(kRecords - std::ssize(front_end.Statuses()) + 1));
}

}  // namespace
}  // namespace veltrane::frontend::headless
