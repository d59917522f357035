// SPDX-License-Identifier: MIT
// Every menu choice runs its command and then the common tail: the menu rebuilt and repainted on
// a screen cleared below it; Run/eXit ends the program after the tail.
#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/dispatch.h"
#include "frontend_keys.h"
#include "program_fixture.h"

namespace veltrane::testing {
namespace {

struct ChoiceCase {
  const char* name;
  char title;
  char item;
  // What the operator does while the command runs (dismissing its dialog, ending its line input).
  std::vector<frontend::Event> answer;
};

const ChoiceCase kChoices[] = {
    {"Continue", 'R', 'c', {keys::Escape()}},
    {"StartRun", 'R', 's', {keys::Escape()}},
    {"EndRun", 'R', 'e', {}},
    // The new name cancelled, the old one confirmed, Enter after the disk change.
    {"ChangeDisk",
     'R',
     'd',
     {keys::Escape(), keys::Char('y'), keys::Tab(), keys::Enter(), keys::Enter()}},
    {"PlotDataSave", 'C', 'p', {}},
    {"RestorePlotDataWithoutAFile", 'C', 'r', {keys::Enter()}},  // dismisses "File not found"
    {"RandomHeatChange", 'J', 'r', {keys::Escape()}},
    {"StartEnergyBalance", 'J', 's', {}},
    {"MonoMonitorSet", 'J', 'm', {}},
    {"AdjustPowerOutOfCal", 'J', 'a', {keys::Escape()}},
    {"InvertCellCurrent", 'J', 'i', {}},
    {"JouleSumReset", 'J', 'j', {}},
    {"GasReset", 'J', 'g', {keys::Escape(), keys::Char('5'), keys::Enter()}},
    {"SawTooth", 'J', 't', {}},
    {"HiLo", 'J', 'h', {}},
    {"LptOnOff", 'O', 'l', {}},
    {"FloppyOnOffCancelled", 'O', 'f', {keys::Escape(), keys::Enter()}},  // and the refusal's alert
    {"DisplayOnOff", 'O', 'd', {}},
    {"PlotOnOff", 'O', 'p', {}},
    {"EnterComment", 'O', 'e', {keys::Enter()}},
    {"GasOnOff", 'O', 'g', {}},
    {"AutoTrackOnOff", 'O', 'a', {}},
    {"WriteFastGas", 'O', 'w', {keys::Enter()}},
    {"PlotChannel", 'A', 'p', {}},
    {"AllDACLoad", 'S', 'a', {}},
    {"SingleDACLoadNotWorking", 'S', 's', {}},
    {"NumberOfSamples", 'W', 'n', {keys::Escape()}},
    {"DisplayInterval", 'W', 'd', {keys::Escape()}},
    {"PlotInterval", 'W', 'p', {keys::Escape()}},
    {"WriteDiskInterval", 'W', 'w', {keys::Escape()}},
    {"LptInterval", 'W', 'l', {keys::Escape()}},
    {"CellBalanceTime", 'W', 'c', {keys::Escape()}},
    {"GasInterval", 'W', 'g', {keys::Escape()}},
};

void PrintTo(const ChoiceCase& test, std::ostream* out) { *out << test.name; }

class EveryChoice : public ProgramTest, public ::testing::WithParamInterface<ChoiceCase> {
 protected:
  // Once the script is done the test ends, also when a command has left the tick running.
  EveryChoice() { Operator().SetIdleLimit(0); }
};

TEST_P(EveryChoice, EndsWithTheMenuBarOnABlankScreen) {
  PastWelcome().Choose(GetParam().title, GetParam().item);
  for (const frontend::Event& key : GetParam().answer) Operator().Key(key);
  EXPECT_FALSE(Run());
  EXPECT_EQ(Row(1), kMenuBarRow);
  EXPECT_TRUE(PullDown().empty());
  EXPECT_TRUE(BlankBelowBar()) << ScreenText();
  EXPECT_EQ(machine->Screen().Rows(), 25);
  EXPECT_EQ(program->settings.ExitRequested, 0);
}

INSTANTIATE_TEST_SUITE_P(MenuChoices, EveryChoice, ::testing::ValuesIn(kChoices),
                         [](const auto& test) { return std::string(test.param.name); });

using RunExit = ProgramTest;

TEST_F(RunExit, EndsTheProgramWithAPlainScreen) {
  PastWelcome().Choose('O', 'l').Choose('R', 'x');
  EXPECT_TRUE(Run());
  EXPECT_EQ(program->settings.ExitRequested, -1);
  EXPECT_EQ(program->settings.LptOn, 1);  // the command before it ran
  const screen::Screen& screen = machine->Screen();
  for (int row = 1; row <= screen.Rows(); ++row) {
    EXPECT_EQ(Row(row), "") << row;
  }
  EXPECT_EQ(screen.CellAt(1, 1).foreground, 15);
  EXPECT_EQ(screen.CellAt(1, 1).background, 0);
}

}  // namespace
}  // namespace veltrane::testing

namespace veltrane::testing {
namespace {

class FailedStep : public ProgramTest {};

// Not only the runtime's errors: whatever escapes a step becomes an alert, and the program goes on.
TEST_F(FailedStep, AnyExceptionBecomesAnAlertAndTheProgramGoesOn) {
  const struct {
    std::function<void()> step;
    const char* alert;
  } cases[] = {
      {[] { throw std::bad_alloc(); }, "Out of memory"},
      {[] { throw std::length_error("basic_string::_M_create"); }, "basic_string::_M_create"},
      {[] { throw 42; }, "Internal error"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.alert);
    program->settings.DisplayInterval = 123;
    Operator().Key(keys::Enter());
    core::RunReportingFailure(*program, c.step);
    EXPECT_NE(Row(10).find(c.alert), std::string::npos) << ScreenText();
    EXPECT_EQ(program->settings.DisplayInterval, 123);
  }
}

}  // namespace
}  // namespace veltrane::testing
