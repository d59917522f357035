// SPDX-License-Identifier: MIT
// The dialog loop and edit fields: which events end a run, what the editing keys do to a field,
// where the text cursor goes, and the focus ring the program's dialogs walk.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/runtime/runtime_error.h"
#include "platform/text/code_page_437.h"
#include "platform/ui/focus_ring.h"
#include "platform/ui/toolkit.h"
#include "queued_events.h"

namespace veltrane::ui {

// Readable failures: "Space 2", "Field 1".
void PrintTo(const DialogEvent& event, std::ostream* out) {
  // The names are looked up by the kind's numeric value, so their order has to follow
  // DialogEventKind, and a new kind needs its name at the same place.
  constexpr const char* kNames[] = {"None",   "Enter", "Tab",         "ShiftTab",
                                    "Escape", "Space", "ButtonClick", "FieldClick"};
  *out << kNames[static_cast<int>(event.kind)] << " " << event.number;
}
void PrintTo(const Focus& focus, std::ostream* out) {
  // Indexed by the focus kind in the same way.
  constexpr const char* kNames[] = {"None", "Button", "Field", "List"};
  *out << kNames[static_cast<int>(focus.kind)] << " " << focus.number;
}

namespace {

using namespace testing;  // NOLINT: the test's key shorthands
using screen::Cell;
using Kind = DialogEventKind;

// A window at interior rows 4-18, columns 4-70 with one field (screen row 5, columns 26-33) and
// two buttons ("OK" on screen row 18 from column 13, "CANCEL" from column 33).
class DialogTest : public ::testing::Test {
 protected:
  // The window comes first because the field and buttons are placed in it. Their positions count
  // from 1 inside its interior: row 15, column 10 becomes screen row 4 + 15 - 1 = 18, column 4 +
  // 10 - 1 = 13.
  DialogTest() {
    ui_.UiWindowCreate(1, 4, 4, 18, 70, {});
    AddField("", 8, 7);
    ui_.UiButtonAdd(1, 1, 15, 10, "OK", ButtonState::Default);
    ui_.UiButtonAdd(2, 1, 15, 30, "CANCEL", ButtonState::Default);
  }
  // Defines field 1 anew each time, so a test can call it again to replace the text and sizes set
  // by the constructor.
  void AddField(const std::string& text, int visible, int maximum) {
    ui_.UiFieldAdd(1, 1, 2, 23, visible, maximum, text);
  }
  // Runs the dialog to its end and fetches the event, which leaves none pending for the next run.
  DialogEvent Run(Focus focus) {
    ui_.UiDialogRun(focus);
    return ui_.UiDialogEvent(0);
  }

  // ui_ is built from the two members above it, so the order of these declarations matters.
  screen::Screen screen_;
  QueuedEvents events_;
  Toolkit ui_{screen_, events_};
};

struct EventCase {
  const char* name;
  Focus focus;
  std::vector<Event> events;
  DialogEvent expected;
  std::string field_text;
};

TEST_F(DialogTest, RunEndsAtTheFirstDialogEvent) {
  // The field's eight columns start at 26, so a click at column 33 hits its last one and a click
  // at 34 misses it.
  const std::vector<EventCase> cases = {
      {"Enter in the field", Focus::OnField(1), {Key('a'), kEnter}, {Kind::Enter}, "a"},
      {"Tab", Focus::OnField(1), {kTab}, {Kind::Tab}, ""},
      {"Shift+Tab", Focus::OnButton(2), {kShiftTab}, {Kind::ShiftTab}, ""},
      {"Escape", Focus::OnField(1), {kEscape}, {Kind::Escape}, ""},
      {"Space on a button", Focus::OnButton(2), {kSpace}, {Kind::Space, 2}, ""},
      {"Space in the field types a blank",
       Focus::OnField(1),
       {Key('a'), kSpace, Key('b'), kTab},
       {Kind::Tab},
       "a b"},
      {"click on a button",
       Focus::OnField(1),
       {Event::ClickAt(18, 34)},
       {Kind::ButtonClick, 2},
       ""},
      {"click on the field",
       Focus::OnButton(1),
       {Event::ClickAt(5, 33)},
       {Kind::FieldClick, 1},
       ""},
      {"other clicks and keys are ignored; keys edit no field while a button has the focus",
       Focus::OnButton(1),
       {Event::ClickAt(5, 34), Event::ClickAt(1, 1), Key('x'), Scan(frontend::scan::kF9), kEnter},
       {Kind::Enter},
       ""},
  };
  for (const EventCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one toolkit; without a fresh field, the "a" typed in the first case would
    // still be there in the next.
    AddField("", 8, 7);
    events_.Add(c.events);
    EXPECT_EQ(Run(c.focus), c.expected);
    EXPECT_EQ(ui_.UiFieldText(1), c.field_text);
    // Nothing left over means that the run went past the ignored events and ended at the last one
    // of the script.
    EXPECT_EQ(events_.Left(), 0U);
  }
  EXPECT_EQ(ui_.UiDialogEvent(0), DialogEvent{});  // fetched already
}

TEST_F(DialogTest, EventCanBeReadWithoutFetching) {
  events_.Add(kTab);
  ui_.UiDialogRun(Focus::OnField(1));
  // An argument of 1 reads the event and leaves it pending; 0 takes it, so the third call finds
  // none.
  EXPECT_EQ(ui_.UiDialogEvent(1).kind, Kind::Tab);
  EXPECT_EQ(ui_.UiDialogEvent(0).kind, Kind::Tab);
  EXPECT_EQ(ui_.UiDialogEvent(0).kind, Kind::None);
}

struct EditCase {
  const char* name;
  std::vector<Event> keys;
  std::string text;
};

TEST_F(DialogTest, EditingKeys) {
  // Each case starts with "ABC" and the cursor after the C, in a field that takes at most 7
  // characters: "defg" fills it and the "h" is dropped.
  const std::vector<EditCase> cases = {
      {"typing appends after the initial text", {Key('d'), Key('e')}, "ABCde"},
      {"the maximum length stops typing",
       {Key('d'), Key('e'), Key('f'), Key('g'), Key('h')},
       "ABCdefg"},
      {"Home, then typing inserts", {kHome, Key('x')}, "xABC"},
      {"Left and Backspace", {kLeft, kBackspace}, "AC"},
      {"Backspace at the start does nothing", {kHome, kBackspace}, "ABC"},
      {"Delete at the cursor", {kHome, kRight, kDelete}, "AC"},
      {"Delete at the end does nothing", {kDelete}, "ABC"},
      {"Right stops at the end", {kRight, kRight, Key('d')}, "ABCd"},
      {"End after Home", {kHome, kEnd, Key('d')}, "ABCd"},
      {"Insert switches to overwrite", {kHome, kInsert, Key('x'), Key('y')}, "xyC"},
      {"overwrite past the end appends", {kInsert, Key('d')}, "ABCd"},
      {"Insert again switches back", {kHome, kInsert, kInsert, Key('x')}, "xABC"},
      {"overwrite at the maximum length still replaces",
       {Key('d'), Key('e'), Key('f'), Key('g'), kHome, kInsert, Key('z')},
       "zBCdefg"},
  };
  for (const EditCase& c : cases) {
    SCOPED_TRACE(c.name);
    AddField("ABC", 8, 7);
    // Enter ends the run without changing the text, so the scripts hold just the editing keys.
    events_.Add(c.keys).Add(kEnter);
    EXPECT_EQ(Run(Focus::OnField(1)).kind, Kind::Enter);
    EXPECT_EQ(ui_.UiFieldText(1), c.text);
  }
}

TEST_F(DialogTest, LongerInitialTextIsKeptWholeUntilEdited) {
  AddField("ABCDEFGHIJ", 8, 7);
  // Ten characters already exceed the maximum of 7, so the "x" is not taken; the two Backspaces
  // then cut the text to eight, with no further cut to 7.
  events_.Add({Key('x'), kBackspace, kBackspace, kEnter});
  Run(Focus::OnField(1));
  EXPECT_EQ(ui_.UiFieldText(1), "ABCDEFGH");
}

TEST_F(DialogTest, RefusedCharacterTypesNothingAndSoundsTheBell) {
  AddField("ab", 8, 7);
  ui_.UiFieldRefuse(1, "\"");
  // The quote is tried at the end, at the start and in overwrite mode, one bell each. Between them
  // "c" makes "abc", and the final "x" overwrites the "a".
  events_.Type("\"c").Add(kHome).Type("\"").Add({kInsert, Key('"'), Key('x'), kEnter});
  Run(Focus::OnField(1));
  EXPECT_EQ(ui_.UiFieldText(1), "xbc");
  EXPECT_EQ(events_.Bells(), 3);
  AddField("ab", 8, 7);  // a field defined anew takes everything again
  events_.Type("\"").Add(kEnter);
  Run(Focus::OnField(1));
  EXPECT_EQ(ui_.UiFieldText(1), "ab\"");
  // The count runs on over both runs, so 3 means that the accepted quote rang no bell.
  EXPECT_EQ(events_.Bells(), 3);
  // No field 7 was defined.
  EXPECT_THROW(ui_.UiFieldRefuse(7, "\""), runtime::RuntimeError);
}

TEST_F(DialogTest, FieldScrollsSidewaysAndTheCursorFollows) {
  AddField("", 5, 20);
  // With eight characters typed, the cursor stands after the "h". The five columns, 26 to 30,
  // therefore show "efgh" and a blank for the cursor in the last one.
  events_.Type("abcdefgh").Add(kTab);
  Run(Focus::OnField(1));
  EXPECT_EQ(screen_.RowText(5).substr(25, 5), "efgh ");
  EXPECT_TRUE(screen_.CursorVisible());
  EXPECT_EQ(screen_.CursorRow(), 5);
  EXPECT_EQ(screen_.CursorColumn(), 30);
  // The field is not defined again, so this run still has the eight characters, and Home scrolls
  // back to the first.
  events_.Add({kHome, kTab});
  Run(Focus::OnField(1));
  EXPECT_EQ(screen_.RowText(5).substr(25, 5), "abcde");
  EXPECT_EQ(screen_.CursorColumn(), 26);
}

TEST_F(DialogTest, FocusedButtonShowsInTheFocusColoursAndHidesTheCursor) {
  events_.Add(kTab);
  Run(Focus::OnButton(2));
  EXPECT_FALSE(screen_.CursorVisible());
  // A button's text starts two columns after its bracket: "CANCEL" at 33 + 2 = 35 and "OK" at 13 +
  // 2 = 15.
  EXPECT_EQ(screen_.CellAt(18, 35), (Cell{'C', 15, 1}));
  EXPECT_EQ(screen_.CellAt(18, 33), (Cell{'[', 15, 7}));  // the brackets keep the highlight
  EXPECT_EQ(screen_.CellAt(18, 15), (Cell{'O', 0, 7}));
  events_.Add(kTab);
  Run(Focus::OnButton(1));
  // The button that lost the focus has to be redrawn in its plain colours, not just the new one
  // lit.
  EXPECT_EQ(screen_.CellAt(18, 35), (Cell{'C', 0, 7}));
  EXPECT_EQ(screen_.CellAt(18, 15), (Cell{'O', 15, 1}));
}

TEST(FocusRing, WalksTheDialogsOwnOrder) {
  // The channel setup order: "PLOT" first, then the four fields, "OK", "CANCEL".
  FocusRing ring({Focus::OnButton(3), Focus::OnField(1), Focus::OnField(2), Focus::OnField(3),
                  Focus::OnField(4), Focus::OnButton(1), Focus::OnButton(2)},
                 Focus::OnButton(3));
  ring.Next();
  EXPECT_EQ(ring.Current(), Focus::OnField(1));
  // Five steps from the second of seven entries reach the last, so the next step has to wrap.
  for (int i = 0; i < 5; ++i) ring.Next();
  EXPECT_EQ(ring.Current(), Focus::OnButton(2));
  ring.Next();
  EXPECT_EQ(ring.Current(), Focus::OnButton(3));  // round again
  ring.Previous();
  EXPECT_EQ(ring.Current(), Focus::OnButton(2));
  ring.MoveTo(Focus::OnField(1));
  EXPECT_EQ(ring.Current(), Focus::OnField(1));
  // A target outside the ring leaves the current place as it was.
  ring.MoveTo(Focus::OnField(9));  // not in the ring
  EXPECT_EQ(ring.Current(), Focus::OnField(1));
}

}  // namespace
}  // namespace veltrane::ui
