#include <gtest/gtest.h>

#include "frontend_keys.h"
#include "program_fixture.h"

namespace veltrane::testing {
namespace {

using PrintLabels = ProgramTest;

TEST_F(PrintLabels, PrintMuxLabelsSendsTheWholeListToThePrinter) {
  machine->SetPrinterDestination((dir / "labels.txt").string());
  PastWelcome();
  Choose('j', 'p');
  EXPECT_FALSE(Run());
  const std::string printed = dir.Read("labels.txt");
  EXPECT_EQ(printed.substr(0, printed.find("\r\n") + 2), " 0  N0        Channel 0\r\n");
  EXPECT_NE(printed.find(" 100 \r\n    N100      Channel 100\r\n"), std::string::npos);
}

TEST_F(PrintLabels, APrinterThatFailsIsReportedAndTheProgramGoesOn) {
  machine->SetPrinterDestination("|echo offline >&2; exit 1");
  PastWelcome();
  Choose('j', 'p');
  EXPECT_FALSE(Run());
  EXPECT_NE(ScreenText().find("offline"), std::string::npos);
  EXPECT_EQ(program->settings.ExitRequested, 0);
}

}  // namespace
}  // namespace veltrane::testing
