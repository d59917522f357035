// SPDX-License-Identifier: MIT
// Every command leaves a notice of what it did on the notice line, the cancelled and refused ones
// too; the status tells the constants' state and the settings with which no record is read.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "core/command_notices.h"
#include "frontend_keys.h"
#include "program_fixture.h"

namespace veltrane::testing {
namespace {

// The sample table's outputs are all 0 V.
const std::string kOutputsLoaded =
    "outputs loaded: 72 N72 0 V  73 N73 0 V  74 N74 0 V  75 N75 0 V  76 N76 0 V  77 N77 0 V  78 "
    "N78 0 V  79 N79 0 V";

// One row drives one run: the menu title and item letters pick the command, then `typed` is sent,
// then `keys`, and the newest notice must equal `notice` in full. For ChangeDiskToANewName,
// `typed` is RUN3, Tab, Enter for the name, then y, Tab, Enter, then a last Enter.
struct NoticeCase {
  // Also the suffix of the generated test name, so it must be unique in the table and hold only
  // letters, digits or underscores.
  const char* name;
  char title;
  char item;
  std::string typed;  // what the operator types once the command runs ("\t" Tab, "\n" Enter)
  std::vector<frontend::Event> keys;  // then these
  std::string notice;                 // the last notice
};

// The rows that append kOutputsLoaded are built at run time, so that string has to stay defined
// above this table in the same file.
const NoticeCase kCases[] = {
    {"StartRunStopped",
     'R',
     's',
     "",
     {keys::Escape()},
     "run stopped before its first record; Continue goes on with the next"},
    {"EndRunWithNoFile", 'R', 'e', "", {}, "run ended; no data file was open"},
    {"ChangeDiskToANewName",
     'R',
     'd',
     "RUN3\t\ny\t\n\n",
     {},
     "A:RUN3.DAT did not exist; an empty file was made"},
    {"SaveConstants", 'C', 's', "MYRIG\t\n", {}, "saved MYRIG.CON"},
    {"SaveConstantsCancelled", 'C', 's', "", {keys::Escape()}, "nothing saved"},
    {"SaveConstantsEnterInTheField", 'C', 's', "MYRIG\n", {}, std::string(core::kNothingStored)},
    {"ModifyConstantsCancelled", 'C', 'm', "", {keys::Escape()}, "no channel changed"},
    {"GetConstantsTheOneInUse",
     'C',
     'g',
     "\n",
     {},
     "nothing loaded; the constants in use are VTCONS.CON"},
    {"NameSetupFile", 'C', 'n', "X\t\n", {}, "constants named X.CON; nothing read or written"},
    {"NameSetupFileCancelled", 'C', 'n', "", {keys::Escape()}, "constants name kept: VTCONS.CON"},
    {"PlotDataSave", 'C', 'p', "", {}, "wrote LEV.DAT (15 912 numbers)"},
    {"RandomHeatChange", 'J', 'r', "300\t\n", {}, "random heat change on, every 300 s"},
    {"ComputeConstantsMatrix",
     'J',
     'c',
     "2.5\n",
     {},
     "channels 0-63: scale factor 2.5, offset 0, centre 0, full scale 20, not plotted (not "
     "saved)"},
    {"StartEnergyBalance", 'J', 's', "", {}, "joule sum reset"},
    {"MonoMonitorSet",
     'J',
     'm',
     "",
     {},
     "monochrome monitor from now on (no command sets colour back)"},
    {"InvertCellCurrent", 'J', 'i', "", {}, "cell current inverted; " + kOutputsLoaded},
    {"AdjustPowerOutOfCal", 'J', 'a', "12.5\t\n", {}, "refrigerator power 12.5"},
    {"JouleSumReset", 'J', 'j', "", {}, "joule sum reset"},
    {"GasReset",
     'J',
     'g',
     "",
     {keys::Escape(), keys::Char('5'), keys::Enter()},
     "gas value 5; gas position 350 steps"},
    {"SawTooth", 'J', 't', "", {}, "SawTooth on, HiLo off"},
    {"HiLo", 'J', 'h', "", {}, "SawTooth off, HiLo on"},
    {"LptOnOff", 'O', 'l', "", {}, "Lpt on"},
    {"FloppyOnANewName",
     'O',
     'f',
     "RUN1\t\n",
     {},
     "RUN1.DAT did not exist; an empty file was made"},
    {"FloppyRefused", 'O', 'f', "DATAFILE1\t\n", {keys::Enter()}, "Floppy off: no data file open"},
    {"DisplayOnOff", 'O', 'd', "", {}, "Display off"},
    {"PlotOnOff", 'O', 'p', "", {}, "Plot off"},
    {"EnterComment",
     'O',
     'e',
     "heater on\n",
     {},
     "comment \"heater on\" (the next record read brings its own)"},
    {"GasOnOff", 'O', 'g', "", {}, "Gas on"},
    {"AutoTrackOnOff", 'O', 'a', "", {}, "AutoTrack on"},
    {"WriteFastGas", 'O', 'w', "1,2,3\n", {}, "B:FG open; tracking 1, 2, 3"},
    {"PlotChannel", 'A', 'p', "", {}, "PlotChannel does nothing in this program"},
    {"DacChannelSetupCancelled", 'S', 'd', "", {keys::Escape()}, "no channel changed"},
    {"AllDacLoad", 'S', 'a', "", {}, kOutputsLoaded},
    {"SingleDacLoad", 'S', 's', "", {}, "SingleDACLoad does nothing in this program"},
    {"NumberOfSamples", 'W', 'n', "4\t\n", {}, "samples to average 4"},
    {"DisplayIntervalZero", 'W', 'd', "0\t\n", {}, "display interval 0 s: no record is read"},
    {"DisplayIntervalCancelled", 'W', 'd', "", {keys::Escape()}, "display interval 60 s kept"},
    {"DisplayIntervalEnterInTheField", 'W', 'd', "30\n", {}, std::string(core::kNothingStored)},
    {"PlotIntervalZero", 'W', 'p', "0\t\n", {}, "plot interval 0 s: the chart is not redrawn"},
    {"GasInterval", 'W', 'g', "20\t\n", {}, "gas interval 20 s"},
};

// GoogleTest finds this by the argument's namespace and uses it in failure messages; without it a
// row would be printed as raw bytes.
void PrintTo(const NoticeCase& test, std::ostream* out) { *out << test.name; }

class EveryCommandSays : public ProgramTest, public ::testing::WithParamInterface<NoticeCase> {
 protected:
  // A command such as StartRun may leave the tick running; with no idle time allowed, the run ends
  // once the scripted keys are used up.
  EveryCommandSays() { Operator().SetIdleLimit(0); }
};

// The whole script is queued before Run, which then plays it from the welcome screen on.
TEST_P(EveryCommandSays, WhatItDid) {
  PastWelcome().Choose(GetParam().title, GetParam().item);
  Operator().Type(GetParam().typed);
  // These follow the typed text, so FloppyRefused first enters DATAFILE1 and only then sends the
  // Enter that dismisses the alert.
  for (const frontend::Event& key : GetParam().keys) Operator().Key(key);
  // False means that the script ran out while the program was still going; Run gives true when the
  // operator leaves through Run/eXit.
  EXPECT_FALSE(Run());
  // Stops the test here, because back() on an empty vector is undefined.
  ASSERT_FALSE(front_end.Notices().empty());
  EXPECT_EQ(front_end.Notices().back(), GetParam().notice);
}

// Names each test after its row, as in Commands/EveryCommandSays.WhatItDid/HiLo, where the default
// would be an index.
INSTANTIATE_TEST_SUITE_P(Commands, EveryCommandSays, ::testing::ValuesIn(kCases),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

// For the notices and status texts that need prepared files, more than one command or a look at
// the disk.
class Notices : public ProgramTest {
 protected:
  Notices() { Operator().SetIdleLimit(0); }
  // Needs at least one notice, so call it only after a Run whose commands have left one.
  std::string Last() const { return front_end.Notices().back(); }
};

TEST_F(Notices, ASaveOverAnExistingFileKeepsTheOldOneAsBak) {
  WriteConstants("MYRIG.CON", PlainTable());
  // Read before Run, since the save replaces this content.
  const std::string old_content = dir.Read("MYRIG.CON");
  PastWelcome().Choose('j', 'c');  // the table now differs from MYRIG.CON
  Operator().Type("2.5\n");
  Choose('c', 's').Answer("MYRIG");
  EXPECT_FALSE(Run());
  EXPECT_EQ(Last(), "replaced MYRIG.CON; the old one is MYRIG.BAK");
  EXPECT_EQ(dir.Read("MYRIG.BAK"), old_content);
  // The edited scale factor makes the two files differ; with an unchanged table, this could not
  // tell the new file from the old one.
  EXPECT_NE(dir.Read("MYRIG.CON"), old_content);
}

TEST_F(Notices, ASaveUnderANewNameMakesNoBak) {
  PastWelcome().Choose('c', 's').Answer("NEWRIG");
  EXPECT_FALSE(Run());
  EXPECT_EQ(Last(), "saved NEWRIG.CON");
  EXPECT_TRUE(std::filesystem::exists(dir / "NEWRIG.CON"));
  EXPECT_FALSE(std::filesystem::exists(dir / "NEWRIG.BAK"));
}

TEST_F(Notices, TheStatusTellsOfEditsAndGetConstantsSaysItDroppedThem) {
  WriteConstants("OTHER.CON", PlainTable());
  PastWelcome().Choose('j', 'c');
  Operator().Type("2.5\n");
  Choose('c', 'g').Operator().Key(keys::Down()).Key(keys::Enter());
  EXPECT_FALSE(Run());
  const std::vector<std::string>& statuses = front_end.Statuses();
  // The edited state shows only between the two commands, so the search goes through the earlier
  // statuses. rfind from position 0 matches only a status that begins with the text.
  EXPECT_NE(std::find_if(statuses.begin(), statuses.end(),
                         [](const std::string& status) {
                           return status.rfind("VTCONS.CON, edited   ", 0) == 0;
                         }),
            statuses.end());
  EXPECT_EQ(Last(), "loaded OTHER.CON; the edits to VTCONS.CON were dropped");
  // Nine characters of name and three blanks make the 12; a remaining ", edited" would put a comma
  // in tenth place.
  EXPECT_EQ(front_end.StatusText().substr(0, 12), "OTHER.CON   ");
}

TEST_F(Notices, ASetVoltageBeyondTheConvertersRangeIsSaidAsLoaded) {
  channels::ChannelTable table = PlainTable();
  // Both values lie outside -10 V to +10 V, one on each side, so each limit is tested: 1E+30 is
  // loaded as +10 and -12 as -10.
  table[73].OffsetVolts = 1e30F;
  table[76].OffsetVolts = -12.0F;
  WriteConstants("VTCONS.CON", table);
  PastWelcome().Choose('s', 'a');
  EXPECT_FALSE(Run());
  EXPECT_NE(Last().find("73 N73 1E+30 V loaded as +10 V"), std::string::npos) << Last();
  EXPECT_NE(Last().find("76 N76 -12 V loaded as -10 V"), std::string::npos) << Last();
  // Reaching into channel 75's entry proves that nothing, such as a "loaded as" remark, follows
  // the 0 V of channel 74.
  EXPECT_NE(Last().find("74 N74 0 V  75"), std::string::npos) << Last();
}

TEST_F(Notices, RestorePlotDataSaysWhatItRead) {
  // The save comes first because it makes the LEV.DAT that the restore reads; without that file
  // the restore ends in a "File not found" alert.
  PastWelcome().Choose('c', 'p').Choose('c', 'r');
  EXPECT_FALSE(Run());
  EXPECT_EQ(Last(), "read LEV.DAT (15 912 numbers)");
}

TEST_F(Notices, AnIntervalOfZeroIsSaidInTheStatus) {
  PastWelcome().Choose('w', 'd').Answer("0");
  EXPECT_FALSE(Run());
  // The table checks the notice for a zero interval; this checks the status line, which carries
  // its own wording.
  EXPECT_NE(front_end.StatusText().find("display interval 0: no record is read"), std::string::npos)
      << front_end.StatusText();
}

TEST_F(Notices, GasResetTellsHowToStopIt) {
  // No key follows, so the script ends while gas tracking is still on and its status is showing.
  // The GasReset row sends Escape first, and only then the gas value.
  PastWelcome().Choose('j', 'g');
  EXPECT_FALSE(Run());
  EXPECT_EQ(front_end.StatusText(), "Esc or F9 ends gas tracking");
}

}  // namespace
}  // namespace veltrane::testing
