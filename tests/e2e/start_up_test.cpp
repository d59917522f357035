// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "frontend_keys.h"
#include "platform/runtime/runtime_error.h"
#include "program_fixture.h"

namespace veltrane::testing {
namespace {

using StartUp = ProgramTest;

TEST_F(StartUp, GreetsTheOperatorWithTheWelcomeBox) {
  // No keys are queued, so the run stops with the welcome box still up.
  EXPECT_FALSE(Run());
  const std::string text = ScreenText();
  for (const char* line : {"The Veltrane Calorimeter", "Test Program", "Welcomes You!",
                           "An EGA Color Monitor Is Required", "[ EGA Color ]", "[ Exit ]"}) {
    EXPECT_NE(text.find(line), std::string::npos) << line;
  }
  // Only the label is compared, as the figure after it depends on the speed of the machine.
  EXPECT_EQ(Row(1).substr(0, 23), "ITERATIONS PER SECOND= ");
}

TEST_F(StartUp, EscapeOrExitInTheWelcomeBoxEndsTheProgram) {
  Operator().Key(keys::Escape());
  EXPECT_TRUE(Run());
}

TEST_F(StartUp, TheFirstScreenIsDottedUnderTheMenuBar) {
  PastWelcome();
  EXPECT_FALSE(Run());
  EXPECT_EQ(Row(1).substr(0, 18), "  Run  Channels  J");
  const screen::Screen& screen = machine->Screen();
  EXPECT_EQ(screen.Rows(), 25);
  int dots = 0;
  for (int row = 2; row <= 25; ++row) {
    for (int column = 1; column <= 80; ++column) {
      const bool dotted = screen.CellAt(row, column).character == 0xFA;
      dots += dotted ? 1 : 0;
      // Checked for each cell in both directions, so a missing dot and a stray one both fail.
      EXPECT_EQ(dotted, row % 2 == 0 && row <= 24 && column % 4 == 2) << row << "," << column;
    }
  }
  // Rows 2, 4 to 24 are 12 rows and columns 2, 6 to 78 are 20 columns: 12 * 20 = 240.
  EXPECT_EQ(dots, 240);
  EXPECT_EQ(screen.CellAt(2, 2).background, 1);
  EXPECT_EQ(screen.CellAt(2, 2).foreground, 15);
}

TEST_F(StartUp, AnUnreadableConstantsFileEndsTheProgramWithItsMessage) {
  // Must happen before Run(), which reads the constants as it starts.
  std::filesystem::remove(dir / "VTCONS.CON");
  // A plain try block instead of EXPECT_THROW, so that the message can be compared; FAIL() catches
  // a run that returns normally.
  try {
    Run();
    FAIL() << "started without constants";
  } catch (const runtime::RuntimeError& error) {
    EXPECT_EQ(error.Message(), "File not found");
  }
}

}  // namespace
}  // namespace veltrane::testing
