// SPDX-License-Identifier: MIT
// The terminal front-end on a pseudo-terminal (xterm-256color): colours in the terminal's order,
// code page 437 glyphs, the cursor, the notice of a terminal too small, the bell, and the way the
// terminal is given back.
#include "platform/frontend/terminal/terminal_front_end.h"

#include <gtest/gtest.h>

#include "platform/runtime/runtime_error.h"
#include "pty_terminal.h"

// ncurses keeps the block a failed newterm() allocated (the unknown terminal type below); the
// leak checker of the sanitizer builds is told so. Unused in other builds.
// NOLINTBEGIN(bugprone-reserved-identifier): the names the leak checker looks for
extern "C" const char* __lsan_default_suppressions() { return "leak:new_prescr\n"; }
// Stops the leak checker from listing the suppressions it used when the program ends.
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
// NOLINTEND(bugprone-reserved-identifier)

namespace veltrane::frontend::terminal {
namespace {

// Long enough for output that is coming to have come.
constexpr int kMoment = 200;

// Gives each test a front-end on a pseudo-terminal of its own. The tests judge by the bytes that
// arrive there, and since a separate thread collects these, they wait for output rather than look
// once.
class TerminalFrontEndTest : public testing::Test {
 protected:
  // The default of 25 rows just fits the text screen and leaves no row below it for notices.
  explicit TerminalFrontEndTest(int rows = 25)
      : pty_(80, rows), front_end_(clock_, pty_.Options()) {}

  // Where the text is in the output, npos when it is missing.
  std::size_t Find(const std::string& text) { return pty_.Output().find(text); }

  // The order of these members matters: the front-end is built from the clock and the
  // pseudo-terminal, and being destroyed before them, it can still write to the terminal while it
  // shuts down.
  time::RealClock clock_;
  PtyTerminal pty_;
  TerminalFrontEnd front_end_;
  screen::Screen screen_;
};

TEST_F(TerminalFrontEndTest, ShowsPcColoursInTheTerminalsOrderAndCodePage437Glyphs) {
  screen_.PutText(1, 1, "R", 4, 1);   // red on blue
  screen_.PutText(2, 1, "Y", 14, 0);  // yellow on black
  screen_.PutText(3, 1, "\xC9\xCD\xBB\xB0\xB1\xB2\xDB\xFA", 7, 0);
  front_end_.Present(screen_);

  // Waits for row 3, counting on rows 1 and 2 having been written before it.
  ASSERT_TRUE(pty_.WaitForOutput("\u2554\u2550\u2557\u2591\u2592\u2593\u2588\u00B7"));
  const std::string output = pty_.Output();
  // PC red 4 is terminal colour 1, hence 31, and PC blue 1 is terminal colour 4, hence 44. Yellow
  // 14 becomes 11, a bright colour, which is sent as 90 + 3.
  EXPECT_NE(output.find("\x1b[31m\x1b[44mR"), std::string::npos) << "terminal red is 1, blue 4";
  EXPECT_NE(output.find("\x1b[93m\x1b[40mY"), std::string::npos) << "bright colours are 8..15";
}

TEST_F(TerminalFrontEndTest, ShowsTheCursorOnlyWhenTheScreenDoes) {
  front_end_.Present(screen_);
  ASSERT_TRUE(pty_.WaitForOutput("\x1b[?25l"));
  // Only what the second present writes may satisfy the checks below.
  pty_.ClearOutput();
  screen_.Locate(5, 10);
  screen_.ShowCursor(true);
  front_end_.Present(screen_);
  EXPECT_TRUE(pty_.WaitForOutput("\x1b[?25h"));
  EXPECT_TRUE(pty_.WaitForOutput("\x1b[5;10H"));
}

TEST_F(TerminalFrontEndTest, AsksForALargerTerminalUntilItIsResized) {
  screen_.PutText(1, 1, "menu-screen", 7, 0);
  front_end_.Present(screen_);
  ASSERT_TRUE(pty_.WaitForOutput("menu-screen"));

  screen_.SetMode(screen::Mode::Text43);
  screen_.PutText(43, 1, "last-row-of-43", 7, 0);
  front_end_.Present(screen_);
  EXPECT_TRUE(pty_.WaitForOutput("needs a terminal of at least 80 x 43; this one is 80 x 25"));

  pty_.ClearOutput();
  // Resize also raises SIGWINCH in this process, which is what wakes the wait below. The wait
  // itself draws no picture to rely on; the program presents again.
  pty_.Resize(80, 43);
  const double deadline = clock_.Now() + 10;
  front_end_.WaitUntil(deadline);
  EXPECT_LT(clock_.Now(), deadline) << "the resize ends the wait";
  EXPECT_EQ(front_end_.Poll(), std::nullopt) << "a resize is no event for the program";
  front_end_.Present(screen_);
  EXPECT_TRUE(pty_.WaitForOutput("last-row-of-43"));
}

// A tone makes no sound on a terminal and is only counted, while the bell is sent as the BEL
// character.
TEST_F(TerminalFrontEndTest, RingsTheTerminalBellAndOnlyCountsTones) {
  front_end_.Bell();
  front_end_.Tone(440, 9.1);
  EXPECT_TRUE(pty_.WaitForOutput("\a"));
  EXPECT_EQ(front_end_.TonesRequested(), 1);
}

TEST_F(TerminalFrontEndTest, RestoreGivesTheTerminalBackPrintsNoticesAndEndsDrawing) {
  front_end_.Present(screen_);
  front_end_.Notice("saved:RUN1.PNG");
  EXPECT_TRUE(pty_.WaitForOutput("\x1b]2;veltrane: saved:RUN1.PNG\a"))
      << "no row below the screen: the title";
  // The title just sent also holds the notice's text. Left in the output, it would be found ahead
  // of the switch to the normal screen and break the order check below.
  pty_.ClearOutput();

  front_end_.Restore();
  ASSERT_TRUE(pty_.WaitForOutput("saved:RUN1.PNG"));
  const std::size_t normal_screen = Find("\x1b[?1049l");
  EXPECT_NE(normal_screen, std::string::npos);
  EXPECT_LT(normal_screen, Find("saved:RUN1.PNG")) << "the notice goes to the normal screen";
  EXPECT_NE(Find("1000l"), std::string::npos) << "mouse reports off";

  pty_.ClearOutput();
  screen_.PutText(1, 1, "after-restore", 7, 0);
  front_end_.Present(screen_);
  // A second Restore, a present and a poll after the first must all do nothing: the typed "a"
  // yields no event.
  front_end_.Restore();
  pty_.Type("a");
  EXPECT_EQ(front_end_.Poll(), std::nullopt);
  EXPECT_FALSE(pty_.WaitForOutput("after-restore", kMoment));
}

// At 10 presents a second the drawings are 0.1 s apart, so the second present is held. A wait of
// 0.3 s leaves ample time to draw it and for the reader thread to collect it, which is why a
// timeout of 0 is enough afterwards.
TEST(TerminalPace, APresentTooSoonIsDrawnByTheWaitOrSleepThatFollows) {
  time::RealClock clock;
  PtyTerminal pty(80, 25);
  TerminalOptions options = pty.Options();
  // The pseudo-terminal's own options set a rate so high that nothing would be held.
  options.presents_per_second = 10;
  TerminalFrontEnd front_end(clock, options);
  screen::Screen screen;
  screen.PutText(1, 1, "first", 7, 0);
  front_end.Present(screen);
  ASSERT_TRUE(pty.WaitForOutput("first"));

  screen.PutText(2, 1, "second", 7, 0);
  front_end.Present(screen);
  EXPECT_FALSE(pty.WaitForOutput("second", 20)) << "held: the last drawing was just now";
  front_end.WaitUntil(clock.Now() + 0.3);
  EXPECT_TRUE(pty.WaitForOutput("second", 0)) << "drawn by the wait when its time came";

  screen.PutText(3, 1, "third", 7, 0);
  front_end.Present(screen);
  // Typed before the sleep starts, so input is already waiting; WaitUntil would return for it, but
  // SleepUntil must go on to its time.
  pty.Type("a");
  const double start = clock.Now();
  front_end.SleepUntil(start + 0.3);
  EXPECT_GE(clock.Now(), start + 0.3) << "a key does not end a sleep";
  EXPECT_TRUE(pty.WaitForOutput("third", 0));
  EXPECT_EQ(front_end.Poll(), frontend::Event::Char('a')) << "the key is kept";
}

// Thirty rows leave rows 26 to 30 free below the 25-row screen for the status and notices.
class TallTerminalTest : public TerminalFrontEndTest {
 protected:
  TallTerminalTest() : TerminalFrontEndTest(30) {}
};

TEST_F(TallTerminalTest, TheRowsBelowShowTheStatusAgainAfterTheNextKey) {
  front_end_.Status("key-hint");
  front_end_.Present(screen_);
  ASSERT_TRUE(pty_.WaitForOutput("key-hint"));
  front_end_.Notice("saved MYRIG.CON");
  ASSERT_TRUE(pty_.WaitForOutput("saved MYRIG.CON"));
  pty_.ClearOutput();
  // This status is stored behind the notice and appears only once a key has been read.
  front_end_.Status("key-hint-2");
  front_end_.Present(screen_);
  EXPECT_FALSE(pty_.WaitForOutput("key-hint-2", kMoment)) << "the notice stands";

  pty_.Type("a");
  front_end_.WaitUntil(clock_.Now() + 1);
  EXPECT_EQ(front_end_.Poll(), frontend::Event::Char('a'));
  front_end_.Present(screen_);
  EXPECT_TRUE(pty_.WaitForOutput("key-hint-2"));
}

TEST_F(TallTerminalTest, ShowsANoticeOnTheRowBelowTheScreenAndPutsTheCursorBack) {
  screen_.Locate(5, 10);
  screen_.ShowCursor(true);
  front_end_.Present(screen_);
  ASSERT_TRUE(pty_.WaitForOutput("\x1b[5;10H"));
  pty_.ClearOutput();
  front_end_.Notice("saved:RUN1.PNG");
  // The notice is drawn without another present. The first sequence goes to row 26, the one right
  // below the screen, and the last returns the cursor to row 5, column 10, where the program had
  // put it.
  EXPECT_TRUE(pty_.WaitForOutput("\x1b[26dsaved:RUN1.PNG\x1b[5;10H"));
}

class GraphicsTerminalTest : public TerminalFrontEndTest {
 protected:
  GraphicsTerminalTest() : TerminalFrontEndTest(43) {}
};

// A graphics cell is shown as a Braille character: the pixel at the upper left corner alone is
// U+2801, the pattern with only its first dot.
TEST_F(GraphicsTerminalTest, SendsOnlyTheCellsThatShowSomethingNew) {
  screen_.SetMode(screen::Mode::GraphicsColor);
  screen_.SetPixel(0, 0, 2);
  screen_.PutText(2, 1, "table", 7, 0);
  front_end_.Present(screen_);
  ASSERT_TRUE(pty_.WaitForOutput("\u2801"));
  pty_.ClearOutput();

  // The chart erases its band and draws the same dot again; the table is written over as it was.
  screen_.FillRect(0, 0, 7, 7, 0);
  // After the erase the cell ends up as the terminal already shows it, so nothing needs sending:
  // what counts is the result at the present, not how often a cell was drawn.
  screen_.SetPixel(0, 0, 2);
  screen_.PutText(2, 1, "table", 7, 0);
  screen_.PutText(3, 1, "marker", 7, 0);
  front_end_.Present(screen_);
  // The marker is the one new text. Its arrival proves that this present was written, without
  // which the two absence checks below would prove nothing.
  ASSERT_TRUE(pty_.WaitForOutput("marker"));
  EXPECT_EQ(Find("\u2801"), std::string::npos);
  EXPECT_EQ(Find("table"), std::string::npos);
}

// An unknown type must come out of the constructor as an error the program can catch and report.
TEST(TerminalFrontEnd, RefusesAnUnknownTerminalType) {
  time::RealClock clock;
  PtyTerminal pty(80, 25);
  TerminalOptions options = pty.Options();
  options.terminal_type = "no-such-terminal";
  EXPECT_THROW(TerminalFrontEnd(clock, options), runtime::RuntimeError);
}

}  // namespace
}  // namespace veltrane::frontend::terminal
