// SPDX-License-Identifier: MIT
// The pull-downs as the operator opens them: every label with the value it shows, the labels
// after a command changed a value, the start-up check mark, and the colours of the monitor.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "frontend_keys.h"
#include "program_fixture.h"

namespace veltrane::testing {
namespace {

struct MenuCase {
  char title;
  // The rows between the frame's sides: the check-mark column, the label, the blanks that pad
  // every row to the widest label and one more (so a label's own trailing blanks show as width).
  std::vector<std::string> rows;
};

const MenuCase kMenusAtStart[] = {
    {'R',
     {
         " Continue                ",
         " Start Run               ",
         " End Run                 ",
         " Change DisK             ",
         " eXit                    ",
     }},
    {'C',
     {
         "√SaveConstants           ",
         " ModifyConstants         ",
         " GetConstants            ",
         " NameSetupFile           ",
         " PlotDataSave            ",
         " RestorePlotData         ",
     }},
    {'J',
     {
         " RandomHeatChange-Secs   0 ",
         " ComputeConstantsMatrix    ",
         " PrintMuxLabels            ",
         " StartEnergyBalance        ",
         " MonoMonitorSet            ",
         " InvertCellCurrent         ",
         " Adjust PowerOutOfCal      ",
         " JouleSumReset             ",
         " GasReset                  ",
         " SawTooth               0  ",
         " HiLo                   0  ",
     }},
    {'O',
     {
         " Lpt On/Off       0         ",
         " Floppy On/Off = 920601.dat ",
         " Display On/Off   1         ",
         " Plot On/Off      1         ",
         " EnterComment               ",
         " Gas On/Off       0         ",
         " AutoTrack On/Off 0         ",
         " WriteFastGas               ",
     }},
    {'A', {" PlotChannel             "}},
    {'S',
     {
         " DACChannelSetup           ",
         " AllDACLoad                ",
         " SingleDACLoad-NotWorking  ",
     }},
    {'W',
     {
         " NumberOfSamplesToAverage  100  ",
         " DisplayIntervalSet        60   ",
         " PlotIntervalSet           60   ",
         " WriteDiskIntervalSet      60   ",
         " LptIntervalSet            360  ",
         " CellBalanceTimeSet        1200 ",
         " GasIntervalSet            10   ",
     }},
};

void PrintTo(const MenuCase& test, std::ostream* out) { *out << std::string(1, test.title); }

class MenuAtStart : public ProgramTest, public ::testing::WithParamInterface<MenuCase> {};

TEST_P(MenuAtStart, ShowsEveryItemInOrderWithItsStartValue) {
  PastWelcome();
  Operator().Key(keys::Alt(GetParam().title));
  EXPECT_FALSE(Run());
  EXPECT_EQ(Row(1), kMenuBarRow);
  EXPECT_EQ(PullDown(), GetParam().rows);
}

INSTANTIATE_TEST_SUITE_P(AllSevenMenus, MenuAtStart, ::testing::ValuesIn(kMenusAtStart),
                         [](const auto& test) { return std::string(1, test.param.title); });

using MenuLabels = ProgramTest;

TEST_F(MenuLabels, FollowANumberSetting) {
  PastWelcome().Choose('W', 'l').Answer("400");
  Operator().Key(keys::Alt('W'));
  EXPECT_FALSE(Run());
  ASSERT_EQ(PullDown().size(), 7U);
  EXPECT_EQ(PullDown()[4], " LptIntervalSet            400  ");
}

TEST_F(MenuLabels, FollowASwitch) {
  PastWelcome().Choose('O', 'l');
  Operator().Key(keys::Alt('O'));
  EXPECT_FALSE(Run());
  ASSERT_EQ(PullDown().size(), 8U);
  EXPECT_EQ(PullDown()[0], " Lpt On/Off       1         ");
}

TEST_F(MenuLabels, AreCutAtThirtyCharacters) {
  PastWelcome().Choose('J', 'r').Answer("1234567");
  Operator().Key(keys::Alt('J'));
  EXPECT_FALSE(Run());
  EXPECT_EQ(program->settings.RandomHeatSeconds, 1234567);
  ASSERT_FALSE(PullDown().empty());
  EXPECT_EQ(PullDown()[0], " RandomHeatChange-Secs   123456 ");
}

TEST_F(MenuLabels, TheStartUpCheckMarkGoesWithTheFirstCommand) {
  PastWelcome().Choose('A', 'p');
  Operator().Key(keys::Alt('C'));
  EXPECT_FALSE(Run());
  ASSERT_FALSE(PullDown().empty());
  EXPECT_EQ(PullDown()[0], " SaveConstants           ");
}

// The Jobs pull-down open: the Run title's access letter on the bar, and the first item under
// the cursor (its access letter at column 19).
struct MenuLook {
  screen::Cell bar_letter;
  screen::Cell cursor_text;
  screen::Cell cursor_letter;
};

MenuLook LookOf(const screen::Screen& screen) {
  return {screen.CellAt(1, 3), screen.CellAt(3, 20), screen.CellAt(3, 19)};
}

void ExpectColours(const screen::Cell& cell, int foreground, int background) {
  EXPECT_EQ(cell.foreground, foreground) << "'" << cell.character << "'";
  EXPECT_EQ(cell.background, background) << "'" << cell.character << "'";
}

// The bar is first built before the welcome box sets the colour mode; the colour set comes with
// the first rebuild.
TEST_F(MenuLabels, UseTheColourSetOnTheColourMonitor) {
  PastWelcome().Choose('A', 'p');
  Operator().Key(keys::Alt('J'));
  EXPECT_FALSE(Run());
  const MenuLook look = LookOf(machine->Screen());
  ExpectColours(look.bar_letter, 4, 7);
  ExpectColours(look.cursor_text, 15, 0);
  ExpectColours(look.cursor_letter, 12, 0);
}

TEST_F(MenuLabels, UseTheMonochromeSetFromTheRebuildAfterMonoMonitorSet) {
  PastWelcome().Choose('J', 'm');
  Operator().Key(keys::Alt('J'));
  EXPECT_FALSE(Run());
  EXPECT_EQ(program->settings.MonitorMode, 0);
  const MenuLook look = LookOf(machine->Screen());
  ExpectColours(look.bar_letter, 15, 7);
  ExpectColours(look.cursor_text, 7, 0);
  ExpectColours(look.cursor_letter, 15, 0);
}

}  // namespace
}  // namespace veltrane::testing
