// SPDX-License-Identifier: MIT
// The entry window through the commands that ask for a number: its prompt, how its keys and
// clicks decide whether the reply is stored, how the reply becomes the setting.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "frontend_keys.h"
#include "program_fixture.h"
#include "support/text_lines.h"

namespace veltrane::testing {
namespace {

// The entry window's interior starts at row 8, column 20: the prompt on row 9 from column 21, the
// field from column 44, the buttons on row 13.
constexpr int kPromptRow = 9;
constexpr int kPromptColumn = 21;
// The 22 cells of the prompt fill columns 21 to 42 and the box's left edge stands in 43, so the
// field's first cell is 44.
constexpr int kFieldColumn = 44;
constexpr int kButtonRow = 13;
constexpr int kCancelColumn = 52;
constexpr int kOkColumn = 36;

// The two letters are the keys that pull down a menu and pick the item in it, as Choose takes
// them.
struct PromptCase {
  char title;
  char item;
  const char* shown;  // the prompt's first 22 characters, padded to 22
};

// A longer prompt loses its tail, so "Display Interval-Secon" ends inside a word, while "Plot
// Interval-Seconds" has 21 characters and keeps one blank.
const PromptCase kPrompts[] = {
    {'W', 'n', "NumberOfSamples       "}, {'W', 'd', "Display Interval-Secon"},
    {'W', 'p', "Plot Interval-Seconds "}, {'W', 'w', "Disk Write Interval-Se"},
    {'W', 'l', "Lpt Print Interval-Sec"}, {'W', 'c', "Balance Time-Seconds  "},
    {'W', 'g', "GasInterval-Seconds   "}, {'J', 'r', "Power Change-Seconds  "},
    {'J', 'a', "Refrigerator Power    "},
};

// GoogleTest finds this by the argument's type and uses it in failure messages in place of a dump
// of the struct's bytes.
void PrintTo(const PromptCase& test, std::ostream* out) { *out << test.shown; }

class NumberPrompt : public ProgramTest, public ::testing::WithParamInterface<PromptCase> {};

// The script ends with the window still open, so Run returns with the prompt, the typed digits and
// the buttons on the screen to be read.
TEST_P(NumberPrompt, ShowsItsPromptCutLeftOfTheBox) {
  PastWelcome().Choose(GetParam().title, GetParam().item);
  Operator().Type("12");
  EXPECT_FALSE(Run());
  // 23 cells are the 22 of the prompt and then the box's edge, which shows that a long prompt does
  // not run into the field.
  EXPECT_EQ(Cells(kPromptRow, kPromptColumn, 23), std::string(GetParam().shown) + "│");
  EXPECT_EQ(Cells(kPromptRow, kFieldColumn, 3), "12 ");
  EXPECT_NE(Row(kButtonRow).find("[ OK ]            [ Cancel ]"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(EveryNumberCommand, NumberPrompt, ::testing::ValuesIn(kPrompts),
                         [](const auto& test) {
                           // Test names may hold only letters, digits and underscores and must be
                           // unique, so the menu letters serve, as in W_n, and not the prompt with
                           // its blanks and hyphens.
                           return std::string(1, test.param.title) + "_" + test.param.item;
                         });

// WorkSet item 5 (LptInterval, 360 at start) answered with 400 and then these keys.
struct KeyCase {
  const char* name;
  std::vector<frontend::Event> keys;
  int stored;
};

using keys::Enter;
using keys::Escape;
using keys::ShiftTab;
using keys::Space;
using keys::Tab;
// Column 49, to the right of the typed 400, which fills columns 44 to 46.
const frontend::Event kClickField = frontend::Event::ClickAt(kPromptRow, kFieldColumn + 5);
const frontend::Event kClickCancel = frontend::Event::ClickAt(kButtonRow, kCancelColumn);
const frontend::Event kClickOk = frontend::Event::ClickAt(kButtonRow, kOkColumn);

// Focus starts in the field and goes on to OK, Cancel and the field again. Four Shift+Tabs
// therefore end on OK and store 400; walking the other way they would end on Cancel and leave 360.
// In the case of Space on Cancel, two more Tabs pass the field and reach OK, so 400 is stored only
// if the window stayed open.
const KeyCase kKeys[] = {
    {"EnterInTheFieldStoresNothing", {Enter()}, 360},
    {"TabToOkAndEnterStores", {Tab(), Enter()}, 400},
    {"EscapeLeavesTheSetting", {Escape()}, 360},
    {"EscapeOnOkLeavesTheSetting", {Tab(), Escape()}, 360},
    {"SpaceOnOkConfirms", {Tab(), Space()}, 400},
    {"EnterOnCancelStoresNothing", {Tab(), Tab(), Enter()}, 360},
    // Space on Cancel leaves the window open: the keys after it still reach it.
    {"SpaceOnCancelDoesNothing", {Tab(), Tab(), Space(), Tab(), Tab(), Enter()}, 400},
    {"TabWalksBackToTheField", {Tab(), Tab(), Tab(), Enter()}, 360},
    {"TabWalksFieldOkCancelField", {Tab(), Tab(), Tab(), Tab(), Enter()}, 400},
    {"ShiftTabFirstStepIsOk", {ShiftTab(), Enter()}, 400},
    {"ShiftTabWalksTheSameWay", {ShiftTab(), ShiftTab(), ShiftTab(), ShiftTab(), Enter()}, 400},
    {"AClickOnTheFieldMovesTheFocusThere", {Tab(), kClickField, Enter()}, 360},
    {"AClickOnCancelActsAsCancelWhereverTheFocusIs", {Tab(), kClickCancel}, 360},
    {"AClickOnOkActsAsOkFromTheField", {kClickOk}, 400},
};

void PrintTo(const KeyCase& test, std::ostream* out) { *out << test.name; }

class EntryKeys : public ProgramTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(EntryKeys, DecideWhetherTheReplyIsStored) {
  PastWelcome().Choose('W', 'l');
  Operator().Type("400");
  for (const frontend::Event& key : GetParam().keys) Operator().Key(key);
  EXPECT_FALSE(Run());
  EXPECT_EQ(program->settings.LptInterval, GetParam().stored);
  // The setting alone can't tell a dropped reply from a window still waiting, since both leave
  // 360.
  EXPECT_TRUE(BlankBelowBar()) << "the window is still open:\n" << ScreenText();
}

INSTANTIATE_TEST_SUITE_P(Window, EntryKeys, ::testing::ValuesIn(kKeys),
                         [](const auto& test) { return std::string(test.param.name); });

// WorkSet item 2 (DisplayInterval) answered with a reply.
struct ReplyCase {
  const char* name;
  const char* reply;
  int stored;
};

const ReplyCase kReplies[] = {
    {"HalfRoundsToEvenUp", "59.5", 60},
    {"HalfRoundsToEvenDown", "60.5", 60},
    {"LettersGiveZero", "abc", 0},
    {"EmptyGivesZero", "", 0},
    {"BlanksAreIgnored", "  3 600 ", 3600},
    {"LeadingNumberOfAText", "2.5 V", 2},
    {"LargestSixteenBitValue", "32767", 32767},
};

void PrintTo(const ReplyCase& test, std::ostream* out) { *out << "\"" << test.reply << "\""; }

class NumberReply : public ProgramTest, public ::testing::WithParamInterface<ReplyCase> {};

TEST_P(NumberReply, IsStoredRoundedToTheNearestInteger) {
  PastWelcome().Choose('W', 'd').Answer(GetParam().reply);
  EXPECT_FALSE(Run());
  EXPECT_EQ(program->settings.DisplayInterval, GetParam().stored);
}

INSTANTIATE_TEST_SUITE_P(WorkSet, NumberReply, ::testing::ValuesIn(kReplies),
                         [](const auto& test) { return std::string(test.param.name); });

using NumberEntry = ProgramTest;

struct RefusedCase {
  const char* name;
  char item;
  const char* reply;
  const char* alert;
};

constexpr RefusedCase kRefused[] = {
    {"TooLarge", 'd', "40000",
     "Overflow: the display interval must lie within -32768 to 32767; display interval 60 s kept"},
    {"BeyondAnyNumber", 'd', "1e40",
     "Overflow: the display interval must lie within -32768 to 32767; display interval 60 s kept"},
    {"NegativeDisplay", 'd', "-5",
     "Overflow: the display interval must lie within 0 to 32767; display interval 60 s kept"},
    {"TooSmall", 'p', "-40000",
     "Overflow: the plot interval must lie within -32768 to 32767; plot interval 60 s kept"},
};

class RefusedNumber : public ProgramTest, public ::testing::WithParamInterface<RefusedCase> {};

// The alert names the setting, its bounds and what it still holds; the setting is as it was.
TEST_P(RefusedNumber, IsRefusedNamingTheSettingAndWhatIsKept) {
  PastWelcome().Choose('W', GetParam().item).Answer(GetParam().reply);
  EXPECT_FALSE(Run());
  EXPECT_NE(AlertMessage(ScreenText()).find(GetParam().alert), std::string::npos) << ScreenText();
  EXPECT_EQ(program->settings.DisplayInterval, 60);
  EXPECT_EQ(program->settings.PlotInterval, 60);
}

INSTANTIATE_TEST_SUITE_P(WorkSet, RefusedNumber, ::testing::ValuesIn(kRefused),
                         [](const auto& test) { return std::string(test.param.name); });

// A period too long to hold leaves random heat change as it was: off.
TEST_F(NumberEntry, APowerChangePeriodTooLongLeavesRandomHeatOff) {
  PastWelcome().Choose('J', 'r').Answer("1e40");
  EXPECT_FALSE(Run());
  EXPECT_NE(AlertMessage(ScreenText()).find("power change period must lie within"),
            std::string::npos)
      << ScreenText();
  EXPECT_NE(AlertMessage(ScreenText()).find("random heat change stays off"), std::string::npos)
      << ScreenText();
  EXPECT_EQ(program->settings.RandomHeatOn, 0);
  EXPECT_EQ(program->settings.RandomHeatSeconds, 0);
}

TEST_F(NumberEntry, AfterTheOverflowAlertTheProgramGoesOnWithTheSettingKept) {
  PastWelcome().Choose('W', 'd').Answer("40000");
  // Dismisses the alert; without it the keys of the next menu choice would meet the alert and not
  // the menu bar.
  Operator().Key(keys::Enter());
  Choose('W', 'p').Answer("90");
  EXPECT_FALSE(Run());
  EXPECT_EQ(program->settings.DisplayInterval, 60);
  EXPECT_EQ(program->settings.PlotInterval, 90);
  EXPECT_TRUE(BlankBelowBar());
}

// The reply of an earlier prompt is not taken for a cancelled one.
TEST_F(NumberEntry, ACancelledPromptLeavesItsSettingAfterAConfirmedOne) {
  PastWelcome().Choose('W', 'd').Answer("30");
  Choose('W', 'p');
  Operator().Key(keys::Escape());
  Choose('W', 'c');
  // A second way to cancel: Enter in the field closes the window and drops the 77, so BalanceTime
  // keeps 1200.
  Operator().Type("77").Key(keys::Enter());
  EXPECT_FALSE(Run());
  EXPECT_EQ(program->settings.DisplayInterval, 30);
  EXPECT_EQ(program->settings.PlotInterval, 60);
  EXPECT_EQ(program->settings.BalanceTime, 1200);
}

// Each window starts with an empty field, whatever the last one held.
TEST_F(NumberEntry, TheFieldStartsEmpty) {
  PastWelcome().Choose('W', 'd').Answer("30");
  Choose('W', 'p');
  // The script stops inside the second window, before anything is typed there, so a leftover 30
  // would be seen in its field.
  EXPECT_FALSE(Run());
  EXPECT_EQ(Cells(kPromptRow, kFieldColumn, 22), std::string(22, ' '));
}

}  // namespace
}  // namespace veltrane::testing
