// SPDX-License-Identifier: MIT
// The menu bar driven by queued keys and clicks: what it chooses, what it draws, what it restores.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/runtime/runtime_error.h"
#include "platform/screen/screen_text.h"
#include "platform/ui/toolkit.h"
#include "queued_events.h"

namespace veltrane::ui {
namespace {

using namespace testing;  // NOLINT: the test's key shorthands
using screen::Cell;

// Runs the toolkit's menu bar over an in-memory screen and a scripted event queue, then reads back
// answers, choices and cells. The constructor defines three menus, sets the colours, lays the bar
// out and paints it, so tests start with a closed, visible bar. Tests queue events, let UiMenuKey
// consume them, and ask UiMenuChoice what was picked. The toolkit is built from the screen and the
// queue, so both members must be declared ahead of it.
class MenuBarTest : public ::testing::Test {
 protected:
  MenuBarTest() {
    ui_.UiMenuReset();
    // Item 0 carries the menu's title, and the last argument is the 1-based position of the access
    // letter: in "Change DisK" position 8 is the D, although the K is also upper case. Items 2 and
    // 6 to 9 of this menu stay undefined, so an item's number can differ from its place in the
    // open list.
    ui_.UiMenuEntry(1, 0, MenuState::Enabled, "Run", 1);
    ui_.UiMenuEntry(1, 1, MenuState::Enabled, "Continue               ", 1);
    ui_.UiMenuEntry(1, 3, MenuState::Enabled, "Start Run              ", 1);
    ui_.UiMenuEntry(1, 4, MenuState::Enabled, "End Run                ", 1);
    ui_.UiMenuEntry(1, 5, MenuState::Enabled, "Change DisK            ", 8);
    ui_.UiMenuEntry(1, 10, MenuState::Enabled, "eXit                  ", 2);
    ui_.UiMenuEntry(2, 0, MenuState::Enabled, "Channels", 1);
    ui_.UiMenuEntry(2, 1, MenuState::Checked, "SaveConstants", 1);
    ui_.UiMenuEntry(2, 2, MenuState::Disabled, "ModifyConstants", 1);
    ui_.UiMenuEntry(2, 3, MenuState::Enabled, "GetConstants", 1);
    ui_.UiMenuEntry(3, 0, MenuState::Enabled, "Jobs", 1);
    ui_.UiMenuEntry(3, 1, MenuState::Enabled, "HiLo", 1);
    ui_.UiMenuColours(0, 7, 4, 8, 15, 0, 12);
    ui_.UiMenuLayout();
    ui_.UiMenuPaint();
  }

  // Polls the bar once per queued event, as the main loop does; the last answer.
  std::string PollAll() {
    std::string last;
    while (events_.Left() > 0) last = ui_.UiMenuKey();
    return last;
  }

  std::vector<Cell> Cells() const {
    std::vector<Cell> cells;
    for (int row = 1; row <= screen_.Rows(); ++row) {
      for (int column = 1; column <= screen::kColumns; ++column) {
        cells.push_back(screen_.CellAt(row, column));
      }
    }
    return cells;
  }

  screen::Screen screen_;
  QueuedEvents events_;
  Toolkit ui_{screen_, events_};
};

TEST_F(MenuBarTest, BarShowsTitlesWithAccessLettersHighlighted) {
  EXPECT_EQ(screen::RowUtf8(screen_, 1), "  Run  Channels  Jobs" + std::string(59, ' '));
  EXPECT_EQ(screen_.CellAt(1, 3), (Cell{'R', 4, 7}));
  EXPECT_EQ(screen_.CellAt(1, 4), (Cell{'u', 0, 7}));
  EXPECT_EQ(screen_.CellAt(1, 8), (Cell{'C', 4, 7}));
  EXPECT_EQ(screen_.CellAt(1, 80), (Cell{' ', 0, 7}));
}

struct ChoiceCase {
  const char* name;
  std::vector<Event> events;
  int menu;
  int item;
};

TEST_F(MenuBarTest, ChoicesArriveAsMenuAndItem) {
  // With the box's top edge on row 2, the items start on row 3, so the click on row 5 hits the
  // third line, which is item 4 because item 2 does not exist. In the Home case the cursor goes to
  // 10, back to 1, then down to 3.
  const std::vector<ChoiceCase> cases = {
      {"Alt+R, Enter: the first item", {Alt('R'), kEnter}, 1, 1},
      {"Down steps over the undefined item 2", {Alt('R'), kDown, kEnter}, 1, 3},
      {"access letter at position 8", {Alt('R'), Key('d')}, 1, 5},
      {"access letter in upper case; item number 10", {Alt('R'), Key('X')}, 1, 10},
      {"Up from the first wraps to the last", {Alt('R'), kUp, kEnter}, 1, 10},
      {"End and Home", {Alt('R'), kEnd, kHome, kDown, kEnter}, 1, 3},
      {"F10 opens the first menu, Right the next", {kF10, kRight, kEnter}, 2, 1},
      {"Left from the first menu wraps to the last", {Alt('R'), kLeft, kEnter}, 3, 1},
      {"Down skips the disabled item", {Alt('C'), kDown, kEnter}, 2, 3},
      {"a checked item can be chosen", {Alt('C'), Key('s')}, 2, 1},
      {"Alt+letter in an open menu moves to that menu", {Alt('R'), Alt('J'), kEnter}, 3, 1},
      {"a click on a title, then on an item", {Event::ClickAt(1, 4), Event::ClickAt(5, 10)}, 1, 4},
  };
  for (const ChoiceCase& c : cases) {
    SCOPED_TRACE(c.name);
    events_.Add(c.events);
    EXPECT_EQ(PollAll(), "menu");
    // The pending flag, read with 2, has to be checked before the menu number is read with 0,
    // since that read clears it. The item number stays readable afterwards, and the clearing lets
    // the cases share one toolkit.
    EXPECT_EQ(ui_.UiMenuChoice(2), -1);
    EXPECT_EQ(ui_.UiMenuChoice(0), c.menu);
    EXPECT_EQ(ui_.UiMenuChoice(1), c.item);
    EXPECT_EQ(ui_.UiMenuChoice(2), 0);  // fetching the menu cleared the choice
  }
}

TEST_F(MenuBarTest, NoChoiceWithoutASelectableItem) {
  const std::vector<std::pair<const char*, std::vector<Event>>> cases = {
      {"Escape closes", {Alt('R'), kEscape}},
      {"F10 closes an open menu", {Alt('R'), kF10}},
      {"access letter of a disabled item", {Alt('C'), Key('m'), kEscape}},
      {"letter of no item", {Alt('R'), Key('q'), kEscape}},
      {"click on a disabled item", {Alt('C'), Event::ClickAt(4, 12), kEscape}},
      {"click outside the menu closes it", {Alt('R'), Event::ClickAt(20, 60)}},
      {"click on the open menu's title closes it", {Alt('R'), Event::ClickAt(1, 3)}},
  };
  const auto before = Cells();
  for (const auto& [name, keys] : cases) {
    SCOPED_TRACE(name);
    events_.Add(keys);
    EXPECT_EQ(PollAll(), "");
    EXPECT_EQ(ui_.UiMenuChoice(2), 0);
    EXPECT_EQ(Cells(), before);  // closed, and the screen is as it was
  }
}

TEST_F(MenuBarTest, ClosedBarHandsKeysToTheProgramAndNeverWaits) {
  EXPECT_EQ(ui_.UiMenuKey(), "");  // nothing queued: no wait
  events_.Type("a").Add(Scan(frontend::scan::kF9)).Add(Alt('Q'));
  EXPECT_EQ(ui_.UiMenuKey(), "a");
  // An extended key arrives as a zero byte followed by its scan code, so the expected string needs
  // an explicit length; built from the literal alone it would end at the zero.
  EXPECT_EQ(ui_.UiMenuKey(), std::string("\0C", 2));
  EXPECT_EQ(ui_.UiMenuKey(), std::string("\0\x10", 2));  // Alt+Q is no title's letter
  EXPECT_EQ(ui_.UiMenuChoice(2), 0);
}

TEST_F(MenuBarTest, OpenMenuListsItemsWithoutGapsUnderTheCursorColours) {
  events_.Add(Alt('R'));
  EXPECT_EQ(ui_.UiMenuKey(), "");
  const std::string bar = "─────────────────────────";
  // substr counts bytes, and each line-drawing character takes three in UTF-8: one blank, a
  // corner, 25 bar pieces and a corner make 1 + 3 + 75 + 3 = 82.
  EXPECT_EQ(screen::RowUtf8(screen_, 2).substr(0, 3 + 3 * 25 + 3 + 1), " ┌" + bar + "┐");
  const std::vector<std::string> rows = {"Continue", "Start Run", "End Run", "Change DisK", "eXit"};
  for (std::size_t i = 0; i < rows.size(); ++i) {
    std::string label = rows[i];
    label.resize(24, ' ');
    EXPECT_EQ(screen::RowUtf8(screen_, 3 + static_cast<int>(i)).substr(0, 1 + 3 + 25 + 3),
              " │ " + label + "│");
  }
  EXPECT_EQ(screen_.CellAt(1, 3), (Cell{'R', 12, 0}));  // the open title under the cursor
  EXPECT_EQ(screen_.CellAt(3, 4), (Cell{'C', 12, 0}));  // the cursor's access letter
  EXPECT_EQ(screen_.CellAt(3, 5), (Cell{'o', 15, 0}));
  EXPECT_EQ(screen_.CellAt(6, 11), (Cell{'D', 4, 7}));  // "Change DisK": letter 8
  EXPECT_EQ(screen_.CellAt(7, 5), (Cell{'X', 4, 7}));
  EXPECT_EQ(screen_.CellAt(9, 5), (Cell{' ', 8, 0}));  // shadow below the box
}

TEST_F(MenuBarTest, CheckMarkAndDisabledItem) {
  events_.Add(Alt('C'));
  ui_.UiMenuKey();
  EXPECT_EQ(screen_.CellAt(3, 8), (Cell{0xFB, 15, 0}));  // √ before "SaveConstants"
  EXPECT_EQ(screen_.CellAt(4, 9), (Cell{'M', 8, 7}));    // disabled: no highlight
  ui_.UiMenuEntryState(2, 1, MenuState::Enabled);
  events_.Add({kEscape, Alt('C')});
  PollAll();
  EXPECT_EQ(screen_.CellAt(3, 8), (Cell{' ', 15, 0}));
}

TEST_F(MenuBarTest, LabelsAreCutAt30AndTitlesAt15) {
  ui_.UiMenuEntry(3, 0, MenuState::Enabled, "JobsAndMoreJobsX", 1);
  ui_.UiMenuEntry(3, 1, MenuState::Enabled, "RandomHeatChange-Secs   1234567", 1);
  ui_.UiMenuLayout();
  ui_.UiMenuPaint();
  EXPECT_EQ(screen::RowUtf8(screen_, 1).substr(0, 34), "  Run  Channels  JobsAndMoreJobs  ");
  events_.Add(Alt('J'));
  ui_.UiMenuKey();
  // Offset 16 is the box's left edge, one column before the title's J in column 18. The
  // 31-character label loses its final 7.
  EXPECT_EQ(screen::RowUtf8(screen_, 3).substr(16, 3 + 1 + 30 + 1 + 3),
            "│ RandomHeatChange-Secs   123456 │");
}

TEST_F(MenuBarTest, TitlesThatDoNotFitAreRefused) {
  for (int menu = 4; menu <= 7; ++menu) {  // 21 + 4 x 17 columns
    ui_.UiMenuEntry(menu, 0, MenuState::Enabled, "Fifteen Letters", 1);
  }
  // Entering the long titles succeeds; the total of 89 columns against 80 is refused by the
  // layout. Menu number 11 is refused by the entry call itself.
  EXPECT_THROW(ui_.UiMenuLayout(), runtime::RuntimeError);
  EXPECT_THROW(ui_.UiMenuEntry(11, 0, MenuState::Enabled, "Eleven", 1), runtime::RuntimeError);
}

TEST_F(MenuBarTest, ResetForgetsEntriesAndTheOpenMenu) {
  events_.Add(Alt('R'));
  ui_.UiMenuKey();
  ui_.UiMenuReset();
  ui_.UiMenuLayout();
  ui_.UiMenuPaint();
  EXPECT_EQ(screen::RowUtf8(screen_, 1), std::string(80, ' '));
  // Row 3 held the first item of the open menu, so a blank row shows that the box went away with
  // the entries.
  EXPECT_EQ(screen::RowUtf8(screen_, 3), std::string(80, ' '));
  events_.Add({Alt('R'), kEnter});
  PollAll();
  EXPECT_EQ(ui_.UiMenuChoice(2), 0);
}

}  // namespace
}  // namespace veltrane::ui
