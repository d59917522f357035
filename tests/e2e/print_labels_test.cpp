// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>
#include <signal.h>

#include <string>

#include <algorithm>

#include "frontend_keys.h"
#include "program_fixture.h"

namespace veltrane::testing {
namespace {

using PrintLabels = ProgramTest;

// The fixture names channel n "N<n>" and "Channel <n>", so the expected text follows from the
// number alone.
TEST_F(PrintLabels, PrintMuxLabelsSendsTheWholeListToThePrinter) {
  machine->SetPrinterDestination((dir / "labels.txt").string());
  PastWelcome();
  Choose('j', 'p');
  EXPECT_FALSE(Run());
  const std::string printed = dir.Read("labels.txt");
  // The first line is compared with its line end included. If no line end were printed, npos + 2
  // wraps to 1 and the comparison fails on a single character.
  EXPECT_EQ(printed.substr(0, printed.find("\r\n") + 2), " 0  N0        Channel 0\r\n");
  EXPECT_NE(printed.find(" 100 \r\n    N100      Channel 100\r\n"), std::string::npos);
}

TEST_F(PrintLabels, APrinterThatFailsIsReportedAndTheProgramGoesOn) {
  // The answer goes to standard error and the exit status is 1, so the job both fails and says
  // why.
  machine->SetPrinterDestination("|echo offline >&2; exit 1");
  PastWelcome();
  Choose('j', 'p');
  EXPECT_FALSE(Run());
  EXPECT_NE(ScreenText().find("offline"), std::string::npos);
  EXPECT_EQ(program->settings.ExitRequested, 0);
}

TEST_F(PrintLabels, EscapeStopsAPrinterThatNeverFinishes) {
  machine->SetPrinterDestination("|sleep 100");
  PastWelcome();
  Choose('j', 'p');
  // The key is scripted before Run() starts, so it is waiting when the job begins. Without it the
  // command would sleep for 100 seconds.
  Operator().Key(keys::Escape());
  EXPECT_FALSE(Run());
  EXPECT_NE(ScreenText().find("Escape stopped the job"), std::string::npos) << ScreenText();
  ASSERT_FALSE(front_end.Notices().empty());
  EXPECT_EQ(front_end.Notices().back(), "the channel list was not printed");
  EXPECT_NE(std::find(front_end.Notices().begin(), front_end.Notices().end(),
                      "printing the channel list; Escape stops it"),
            front_end.Notices().end());
  EXPECT_EQ(program->settings.ExitRequested, 0);
}

TEST_F(PrintLabels, APrinterCommandEndsWhenItExitsThoughItLeftAChildHoldingItsOutput) {
  // The shell runs cat to its end, then leaves sleep behind with the inherited output still open
  // and writes its process id. The relative names land in the test's directory because the fixture
  // made it the current one.
  machine->SetPrinterDestination("|cat > list.txt; sleep 60 & echo $! > child.pid");
  PastWelcome();
  Choose('j', 'p');
  EXPECT_FALSE(Run());
  const pid_t child = static_cast<pid_t>(std::stol(dir.Read("child.pid")));
  // Signal 0 delivers nothing and only checks that the process exists. If Run() had waited for the
  // output to close, the 60 seconds would be over and the child gone.
  EXPECT_EQ(::kill(child, 0), 0) << "the program waited for the background child to end";
  ::kill(child, SIGKILL);
  EXPECT_EQ(front_end.Notices().back(), "printed 128 names to the command " +
                                            std::string("cat > list.txt; sleep 60 & echo $! > "
                                                        "child.pid"));
  // Channel 127 is the last of the 128, so finding it shows the list was not cut short.
  EXPECT_NE(dir.Read("list.txt").find(" 127 \r\n    N127      Channel 127\r\n"), std::string::npos);
}

TEST_F(PrintLabels, TheFailureAlertShowsTheWholeAnswerOnItsOwnLines) {
  machine->SetPrinterDestination(
      "|echo 'lp: desk | offline: the printer reports no paper in tray 2, please load paper "
      "and send the job again' >&2; exit 1");
  PastWelcome();
  Choose('j', 'p');
  EXPECT_FALSE(Run());
  const std::string shown = ScreenText();
  EXPECT_NE(shown.find("The channel list was not printed."), std::string::npos) << shown;
  // The plain bar in the answer is expected as U+2502 and must not split the line.
  EXPECT_NE(shown.find("lp: desk \u2502 offline: the printer reports no paper in tray 2, please"),
            std::string::npos)
      << shown;
  // The long answer wraps after "please", and the rest starts the next row behind a bar.
  EXPECT_NE(shown.find("\u2502 load paper and send the job again"), std::string::npos) << shown;
}

TEST_F(PrintLabels, TheJobIsTitledWithTheProgramAndTheConstantsFile) {
  // printf '%s' adds no newline, so the file holds exactly the title.
  machine->SetPrinterDestination("|printf '%s' \"$VELTRANE_JOB_TITLE\" > title.txt");
  PastWelcome();
  Choose('j', 'p');
  EXPECT_FALSE(Run());
  EXPECT_EQ(dir.Read("title.txt"), "veltrane VTCONS.CON");
}

}  // namespace
}  // namespace veltrane::testing
