// SPDX-License-Identifier: MIT
// The settings commands as the operator runs them from the menus: what each stores and what the
// screen shows while it asks.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "frontend_keys.h"
#include "program_fixture.h"
#include "records/plot_history_file.h"

namespace veltrane::testing {
namespace {

using Jobs = ProgramTest;

TEST_F(Jobs, RandomHeatChangeSwitchesOnAndAsksThePeriod) {
  PastWelcome().Choose('J', 'r').Answer("90.5");
  // Run() returns true when the program ended. False means that it was still running when the
  // scripted keys were used up.
  EXPECT_FALSE(Run());
  EXPECT_EQ(program->settings.RandomHeatOn, 1);
  // The reply 90.5 is kept as 90: the fraction is dropped, not rounded up to 91.
  EXPECT_EQ(program->settings.RandomHeatSeconds, 90);
}

TEST_F(Jobs, RandomHeatChangeSwitchesOffWithoutAsking) {
  // The second choice has no Answer() because switching off asks nothing. It also sets the period
  // back to 0.
  PastWelcome().Choose('J', 'r').Answer("90").Choose('J', 'r');
  EXPECT_FALSE(Run());
  EXPECT_EQ(program->settings.RandomHeatOn, 0);
  EXPECT_EQ(program->settings.RandomHeatSeconds, 0);
  EXPECT_TRUE(BlankBelowBar());
}

// One sequence of menu choices and the two switches expected after it. Choosing an item flips its
// own switch, and switching one on clears the other: "th" first gives 1, 0 and then 0, 1.
struct HeatCase {
  const char* name;
  std::string items;  // Jobs items chosen in turn: t SawTooth, h HiLo
  int saw_tooth;
  int hi_lo;
};

const HeatCase kHeatProgrammes[] = {
    {"SawToothOn", "t", 1, 0},
    {"SawToothTwiceLeavesBothOff", "tt", 0, 0},
    {"HiLoSwitchesSawToothOff", "th", 0, 1},
    {"SawToothSwitchesHiLoOff", "ht", 1, 0},
    {"HiLoTwiceLeavesBothOff", "hh", 0, 0},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// HeatCase. Without it a failure would print the raw bytes of the struct.
void PrintTo(const HeatCase& test, std::ostream* out) { *out << test.name; }

class HeatProgramme : public ProgramTest, public ::testing::WithParamInterface<HeatCase> {};

TEST_P(HeatProgramme, AtMostOneIsOn) {
  PastWelcome();
  for (const char item : GetParam().items) Choose('J', item);
  EXPECT_FALSE(Run());
  EXPECT_EQ(program->settings.SawToothOn, GetParam().saw_tooth);
  EXPECT_EQ(program->settings.HiLoOn, GetParam().hi_lo);
}

// The names become parts of test names, so each must be unique and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Jobs, HeatProgramme, ::testing::ValuesIn(kHeatProgrammes),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(Jobs, AdjustPowerOutOfCalStoresTheNumberUnrounded) {
  PastWelcome().Choose('J', 'a').Answer("1.875");
  EXPECT_FALSE(Run());
  // 1.875 has an exact binary form, so comparing with == is sound here.
  EXPECT_EQ(program->settings.RefrigPwr, 1.875F);
}

// A history whose every value is distinct and has at most 7 significant digits.
channels::ValueHistory NumberedHistory() {
  channels::ValueHistory history;
  for (int channel = 0; channel < channels::kDisplayedChannelCount; ++channel) {
    for (int slot = 0; slot < channels::kHistorySlots; ++slot) {
      // Slots stay below 1000, so no two channels share a value: channel 71, slot 219 gives
      // 71219.25. The quarter is exact in a float.
      history.At(channel, slot) = static_cast<float>(channel * 1000 + slot) + 0.25F;
    }
  }
  // The last value of the history gets a sign and an exponent, so that the file form is tried on
  // those too.
  history.At(71, 220) = -1.5e-8F;
  return history;
}

class JouleSum : public ProgramTest, public ::testing::WithParamInterface<char> {};

// Both Jobs items, j and s, must have the same effect on the history. No value of
// NumberedHistory() is zero, so a slot cleared by mistake would show up in the comparison.
TEST_P(JouleSum, ZeroesSlotZeroOfChannel69Only) {
  const channels::ValueHistory restored = NumberedHistory();
  // The file has to exist before Run(), since the Channels item r reads it during the run.
  dir.Write("LEV.DAT", records::PlotHistoryContent(restored));
  PastWelcome().Choose('C', 'r').Choose('J', GetParam());
  EXPECT_FALSE(Run());
  channels::ValueHistory expected = restored;
  expected.At(69, 0) = 0.0F;
  EXPECT_TRUE(program->channels.history == expected);
}

INSTANTIATE_TEST_SUITE_P(JouleSumResetAndStartEnergyBalance, JouleSum, ::testing::Values('j', 's'));

using PlotData = ProgramTest;

TEST_F(PlotData, RestoreThenSaveGivesEveryValueBackInTheFileForm) {
  const channels::ValueHistory history = NumberedHistory();
  std::string hand_made = records::PlotHistoryContent(history);
  // Several values on one line, separated by commas, read as well.
  for (int joined = 0; joined < 2; ++joined) hand_made.replace(hand_made.find("\r\n"), 2, ", ");
  // Each pass replaces the first line end still left, so two passes join the first three values
  // and the fourth starts the next line.
  ASSERT_EQ(hand_made.substr(0, hand_made.find("\r\n")), ".25, 1.25, 2.25");
  dir.Write("LEV.DAT", hand_made);

  // Restore must come before p, which overwrites LEV.DAT with the history in memory.
  PastWelcome().Choose('C', 'r').Choose('C', 'p');
  EXPECT_FALSE(Run());
  EXPECT_TRUE(program->channels.history == history);
  const std::string saved = dir.Read("LEV.DAT");
  // The joined line is not kept: saving puts one value on each line again, 72 * 221 = 15912 lines.
  EXPECT_EQ(saved, records::PlotHistoryContent(history));
  const auto lines = std::count(saved.begin(), saved.end(), '\n');
  EXPECT_EQ(lines, 72 * 221);
  EXPECT_EQ(saved.substr(0, 11), ".25\r\n1.25\r\n");
  EXPECT_TRUE(BlankBelowBar());
}

TEST_F(PlotData, RestoreWithoutTheFileShowsFileNotFoundAndKeepsTheHistory) {
  PastWelcome().Choose('C', 'r');
  EXPECT_FALSE(Run());
  EXPECT_NE(ScreenText().find("File not found"), std::string::npos) << ScreenText();
  // A failed restore leaves the history as a new program has it, equal to a default-constructed
  // one.
  EXPECT_TRUE(program->channels.history == channels::ValueHistory{});
}

using Output = ProgramTest;

TEST_F(Output, EnterCommentAsksOnRowTen) {
  PastWelcome().Choose('O', 'e');
  // No newline, so the program is still waiting for the reply and the prompt stays on the screen
  // to be checked.
  Operator().Type("warm up");
  EXPECT_FALSE(Run());
  // Written over the first screen's dots, which stay right of it.
  EXPECT_EQ(Cells(10, 1, 17), "Enter Comment    ");
  EXPECT_EQ(Row(11), "? warm up");
}

TEST_F(Output, EnterCommentStoresTheReply) {
  PastWelcome().Choose('O', 'e');
  // The newline ends the reply; the blanks around the text are not stored.
  Operator().Type("  warm up  \n");
  EXPECT_FALSE(Run());
  EXPECT_EQ(program->settings.CommentText, "warm up");
  EXPECT_TRUE(BlankBelowBar());
}

TEST_F(Output, WriteFastGasOpensTheFileAndRedoesABadReply) {
  dir.Write("FG", "old lines\r\n");
  PastWelcome().Choose('O', 'w');
  // Two values where three are asked for: the reply is refused and the question comes again on row
  // 12, where the run stops.
  Operator().Type("1,2\n");
  EXPECT_FALSE(Run());
  EXPECT_EQ(Cells(10, 1, 37), "Enter Three Variables to Track? 1,2  ");
  EXPECT_EQ(Row(11), "Redo from start");
  EXPECT_EQ(Cells(12, 1, 33), "Enter Three Variables to Track?  ");
  EXPECT_EQ(program->settings.FastGasOn, 1);
  EXPECT_TRUE(machine->Files().IsOpen(3));
  // Opening the file empties it at once, before a valid reply has been given.
  EXPECT_EQ(dir.Read("FG"), "");
}

TEST_F(Output, WriteFastGasStoresTheThreeVariables) {
  PastWelcome().Choose('O', 'w');
  // The first reply is refused as a whole, and the second is stored with its blank ignored.
  Operator().Type("1,2\n4, 5,6\n");
  EXPECT_FALSE(Run());
  EXPECT_EQ(program->settings.TrackedVariables, (std::array<std::int16_t, 3>{4, 5, 6}));
  EXPECT_TRUE(BlankBelowBar());
}

// The same item works as a switch: the second choice closes file number 3 without asking for
// variables and leaves FG on the disk.
TEST_F(Output, WriteFastGasAgainClosesTheFile) {
  PastWelcome().Choose('O', 'w');
  Operator().Type("1,2,3\n");
  Choose('O', 'w');
  EXPECT_FALSE(Run());
  EXPECT_EQ(program->settings.FastGasOn, 0);
  EXPECT_FALSE(machine->Files().IsOpen(3));
  EXPECT_TRUE(std::filesystem::exists(dir / "FG"));
  EXPECT_TRUE(BlankBelowBar());
}

}  // namespace
}  // namespace veltrane::testing
