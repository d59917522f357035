// SPDX-License-Identifier: MIT
// The alert box: its centred lines and buttons, the focus and the result of each way out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "golden.h"
#include "platform/screen/screen_text.h"
#include "platform/ui/toolkit.h"
#include "queued_events.h"

namespace veltrane::ui {
namespace {

using namespace testing;  // NOLINT: the test's key shorthands
using screen::Cell;

// Runs UiAlertBox on a screen in memory with a scripted queue of events. The call draws the box,
// reads events until one closes it, and returns the number of the chosen button or 0. As it does
// not return while the box is up, the drawing is checked by Inspect callbacks queued ahead of the
// closing key. Each bar in the text ends a line of the box.
constexpr const char* kWelcome =
    "The Veltrane Calorimeter|Test Program|Welcomes You!|An EGA Color Monitor Is Required|";

TEST(AlertBox, WelcomeBoxLayout) {
  screen::Screen screen;
  QueuedEvents events;
  Toolkit ui(screen, events);
  events.Inspect([&] {
    // The arguments 9, 10, 14, 70 give the interior; the frame lies one cell outside it, on rows 8
    // to 15 and columns 9 to 71. A line of 24 characters in the 61 columns leaves 37 blanks, 18 on
    // the left and the odd one on the right.
    EXPECT_EQ(
        screen::ScreenText(screen),
        ScreenRows(8, {
                          "        ┌─────────────────────────────────────────────────────────────┐",
                          "        │                  The Veltrane Calorimeter                   │",
                          "        │                        Test Program                         │",
                          "        │                        Welcomes You!                        │",
                          "        │              An EGA Color Monitor Is Required               │",
                          "        ├─────────────────────────────────────────────────────────────┤",
                          "        │        [ EGA Color ]                    [ Exit ]            │",
                          "        └─────────────────────────────────────────────────────────────┘",
                      }));
    EXPECT_EQ(screen.CellAt(14, 20), (Cell{'E', 15, 1}));  // the focus starts on button 1
    EXPECT_EQ(screen.CellAt(14, 18), (Cell{'[', 15, 7}));  // button 1 in the default state
    EXPECT_EQ(screen.CellAt(14, 51), (Cell{'[', 0, 7}));
  });
  events.Add(kEnter);
  EXPECT_EQ(ui.UiAlertBox(AlertStyle::Centred, kWelcome, 9, 10, 14, 70, "EGA Color", "Exit", ""),
            1);
  // The box has taken itself off the screen: 25 empty rows remain.
  EXPECT_EQ(screen::ScreenText(screen), std::string(25, '\n'));
}

// One script and its outcome: result is the button's place among the three texts, counted from 1,
// or 0 when no button was chosen.
struct AlertCase {
  const char* name;
  AlertButtons buttons;
  std::vector<Event> events;
  int result;
};

TEST(AlertBox, ResultOfEachWayOut) {
  // The welcome box's buttons sit on row 14: "EGA Color" at columns 18-30, "Exit" at 51-58.
  const AlertButtons welcome = {"EGA Color", "Exit", ""};
  const std::vector<AlertCase> cases = {
      {"Enter on the first button", welcome, {kEnter}, 1},
      {"Tab to the next", welcome, {kTab, kEnter}, 2},
      {"Tab wraps round", welcome, {kTab, kTab, kEnter}, 1},
      {"Shift+Tab goes back", welcome, {kShiftTab, kEnter}, 2},
      {"Space chooses the focused button", welcome, {kTab, kSpace}, 2},
      {"a click chooses the clicked button", welcome, {Event::ClickAt(14, 55)}, 2},
      {"clicks beside the buttons are ignored", welcome, {Event::ClickAt(14, 40), kEnter}, 1},
      {"Escape without a CANCEL button gives 0", welcome, {kTab, kEscape}, 0},
      {"Escape gives the CANCEL button's number", {"OK", "CANCEL", ""}, {kEscape}, 2},
      {"... wherever it is", {"Yes", "No", "CANCEL"}, {kEscape}, 3},
      {"only the exact text counts", {"OK", "Cancel", ""}, {kEscape}, 0},
      {"an empty text is no button; the others keep their numbers",
       {"A", "", "B"},
       {kTab, kEnter},
       3},
      {"no buttons at all", {"", "", ""}, {kTab, kEnter}, 0},
  };
  for (const AlertCase& c : cases) {
    SCOPED_TRACE(c.name);
    screen::Screen screen;
    QueuedEvents events;
    Toolkit ui(screen, events);
    events.Add(c.events);
    EXPECT_EQ(ui.UiAlertBox(AlertStyle::Centred, kWelcome, 9, 10, 14, 70, c.buttons[0],
                            c.buttons[1], c.buttons[2]),
              c.result);
    // An empty queue shows that the box read the whole script, so an ignored click was passed over
    // and did not close it early.
    EXPECT_EQ(events.Left(), 0U);
  }
}

TEST(AlertBox, LinesAreCutToTheBoxAndLeftStyleStartsAtColumnTwo) {
  screen::Screen screen;
  QueuedEvents events;
  Toolkit ui(screen, events);
  events.Inspect([&] {
    // Columns 14 and 25 are the frame: the line is cut at the interior's edge.
    EXPECT_EQ(screen.RowText(10).substr(13, 12), "\xB3You didn't\xB3");
  });
  // This Enter closes the first box, so the callback after it sees the second, where the text
  // starts at column 16, the interior's second.
  events.Add(kEnter).Inspect([&] { EXPECT_EQ(screen.RowText(10).substr(13, 6), "\xB3 two "); });
  events.Add(kEnter);
  ui.UiAlertBox(AlertStyle::Centred, "You didn't enter a valid file specification.", 10, 15, 12, 24,
                "OK", "", "");
  ui.UiAlertBox(AlertStyle::Left, "two", 10, 15, 12, 62, "OK", "", "");
}

}  // namespace
}  // namespace veltrane::ui
