// SPDX-License-Identifier: MIT
// The list chooser: keys and clicks that pick or cancel, scrolling, and the screen it leaves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/screen/screen_text.h"
#include "platform/ui/toolkit.h"
#include "queued_events.h"

namespace veltrane::ui {
namespace {

using namespace testing;  // NOLINT: the test's key shorthands
using screen::Cell;

// On the 25-row screen the list's lines are rows 6-17 from column 33, its scroll marks in column
// 48; "OK" is on row 20 at columns 32-37 and "Cancel" at 39-48.
constexpr int kFirstLine = 6;
constexpr int kMarkColumn = 48;

// Names run from 1, so the number in a name equals the result UiPickList gives for picking it.
std::vector<std::string> Names(int count) {
  std::vector<std::string> names;
  for (int n = 1; n <= count; ++n) names.push_back("FILE" + std::to_string(n) + ".CON");
  return names;
}

// The result is the 1-based number of the picked line, or 0 for a cancelled list; it counts from
// the start of the list, not of the visible part.
struct PickCase {
  const char* name;
  std::vector<Event> events;
  int result;
};

TEST(PickList, KeysAndClicksPickOrCancel) {
  // With 20 names and 12 visible lines, End marks 20 and shows 9 to 20. That is why Page Up then
  // gives 20 - 12 = 8, and a click on the top line gives 9. A click on a line picks it without
  // Enter, while one on the scroll mark only moves the marked line, from 1 to 2.
  const std::vector<PickCase> cases = {
      {"Enter picks the first", {kEnter}, 1},
      {"Down twice", {kDown, kDown, kEnter}, 3},
      {"Up at the top stays", {kUp, kEnter}, 1},
      {"End, and Down past it", {kEnd, kDown, kEnter}, 20},
      {"Page Down moves 12 lines", {kPageDown, kEnter}, 13},
      {"Page Down stops at the last", {kPageDown, kPageDown, kEnter}, 20},
      {"Page Up from the end", {kEnd, kPageUp, kEnter}, 8},
      {"Home", {kEnd, kHome, kEnter}, 1},
      {"Escape", {kDown, kEscape}, 0},
      {"Enter on OK", {kDown, kTab, kEnter}, 2},
      {"Enter on Cancel", {kDown, kTab, kTab, kEnter}, 0},
      {"Shift+Tab from the list reaches Cancel", {kShiftTab, kEnter}, 0},
      {"Space on OK", {kTab, kSpace}, 1},
      {"Space on Cancel", {kTab, kTab, kSpace}, 0},
      {"Space on the list does nothing", {kSpace, kDown, kEnter}, 2},
      {"click on a line", {Event::ClickAt(kFirstLine + 2, 35)}, 3},
      {"click on a line after scrolling", {kEnd, Event::ClickAt(kFirstLine, 40)}, 9},
      {"click on OK", {kDown, Event::ClickAt(20, 33)}, 2},
      {"click on Cancel", {Event::ClickAt(20, 45)}, 0},
      {"click on the down mark scrolls", {Event::ClickAt(kFirstLine + 11, kMarkColumn), kEnter}, 2},
      {"clicks elsewhere are ignored",
       {Event::ClickAt(1, 1), Event::ClickAt(kFirstLine, 60), kEnter},
       1},
  };
  for (const PickCase& c : cases) {
    SCOPED_TRACE(c.name);
    screen::Screen screen;
    QueuedEvents events;
    Toolkit ui(screen, events);
    events.Add(c.events);
    EXPECT_EQ(ui.UiPickList(Names(20)), c.result);
    // An empty queue shows that no event was left unread, so a list that closed too early fails
    // even if its result happens to match.
    EXPECT_EQ(events.Left(), 0U);
    EXPECT_EQ(screen::ScreenText(screen), std::string(25, '\n'));  // closed, nothing left behind
  }
}

TEST(PickList, ScrollsToKeepTheMarkedLineInView) {
  screen::Screen screen;
  QueuedEvents events;
  Toolkit ui(screen, events);
  const auto line = [&](int n) { return screen.RowText(kFirstLine + n - 1).substr(32, 15); };
  // Inspect checks run only once UiPickList below asks for its next event, so this one sees the
  // freshly opened list and the later ones see it after the keys queued before them.
  events.Inspect([&] {
    EXPECT_EQ(line(1), "FILE1.CON      ");
    EXPECT_EQ(line(12), "FILE12.CON     ");
    EXPECT_EQ(screen.CellAt(kFirstLine, 33), (Cell{'F', 15, 1}));  // the marked line
    EXPECT_EQ(screen.CellAt(kFirstLine, kMarkColumn).character, 0xB3);
    EXPECT_EQ(screen.CellAt(kFirstLine + 11, kMarkColumn).character, 0x19);  // more below
  });
  for (int i = 0; i < 12; ++i) events.Add(kDown);
  events.Inspect([&] {
    EXPECT_EQ(line(1), "FILE2.CON      ");
    EXPECT_EQ(line(12), "FILE13.CON     ");
    EXPECT_EQ(screen.CellAt(kFirstLine + 11, 33), (Cell{'F', 15, 1}));
    EXPECT_EQ(screen.CellAt(kFirstLine, kMarkColumn).character, 0x18);  // more above
  });
  events.Add({kEnd}).Inspect([&] {
    EXPECT_EQ(line(1), "FILE9.CON      ");
    EXPECT_EQ(screen.CellAt(kFirstLine + 11, kMarkColumn).character, 0xB3);
  });
  events.Add(kEnter);
  EXPECT_EQ(ui.UiPickList(Names(20)), 20);
}

TEST(PickList, LinesAreCutTo15AndShortListsLeaveBlankLines) {
  screen::Screen screen;
  QueuedEvents events;
  Toolkit ui(screen, events);
  events.Inspect([&] {
    EXPECT_EQ(screen.RowText(kFirstLine).substr(32, 16), "CH 5 AVERYLONGN\xB3");
    EXPECT_EQ(screen.RowText(kFirstLine + 1).substr(32, 15), "CH12 Tin       ");
    EXPECT_EQ(screen.RowText(kFirstLine + 2).substr(32, 15), std::string(15, ' '));
  });
  events.Add(kEscape);
  EXPECT_EQ(ui.UiPickList({"CH 5 AVERYLONGNAME", "CH12 Tin"}), 0);
  // The queue is empty by now, so any wait for an event would throw.
  EXPECT_EQ(ui.UiPickList({}), 0);  // nothing to choose: no window, no wait
}

}  // namespace
}  // namespace veltrane::ui
