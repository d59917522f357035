// The built program in a real terminal: tmux runs it at 80 x 43 in a directory with the sample
// constants file, the keys go in as a terminal sends them and the pane shows what it drew.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/temp_directory.h"
#include "support/text_lines.h"
#include "support/tmux_session.h"

namespace veltrane::testing {
namespace {

using terminal::TmuxSession;

std::string Line(const std::string& capture, int number) {
  return testing::LineOf(capture, number);
}

bool Shows(TmuxSession& session, const std::string& text) {
  return session.Capture().find(text) != std::string::npos;
}

bool Gone(TmuxSession& session, const std::string& text) {
  return TmuxSession::WaitFor([&] { return !Shows(session, text); });
}

class ProgramInTmux : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
    std::filesystem::copy_file(std::filesystem::path(VELTRANE_EXAMPLES) / "VTCONS.CON",
                               dir / "VTCONS.CON");
  }

  // The shell reports the program's exit status on the pane and stays: tmux does not always
  // collect a finished pane's process, so its own dead-pane status cannot be relied on.
  std::string Command() const {
    return "sh -c \"cd '" + dir.Path().string() + "' && '" + std::string(VELTRANE_PROGRAM) +
           "'; echo veltrane ended with status \\$?; exec sleep 600\"";
  }

  TempDirectory dir;
};

TEST_F(ProgramInTmux, SetsAnIntervalThroughTheMenuAndExitsCleanly) {
  TmuxSession session(Command(), 80, 43);
  ASSERT_TRUE(session.WaitForText("Welcomes You!")) << session.Capture();
  const std::string welcome = session.Capture();
  for (const char* line : {"The Veltrane Calorimeter", "Test Program", "Welcomes You!",
                           "An EGA Color Monitor Is Required", "EGA Color", "Exit"}) {
    EXPECT_NE(welcome.find(line), std::string::npos) << line << "\n" << welcome;
  }

  session.SendKeys({"Enter"});
  ASSERT_TRUE(session.WaitForText("WorkSet")) << session.Capture();
  std::string dots = " \u00B7";
  for (int column = 6; column <= 78; column += 4) dots += "   \u00B7";
  EXPECT_TRUE(TmuxSession::WaitFor([&] { return Line(session.Capture(), 2) == dots; }))
      << session.Capture();
  EXPECT_EQ(Line(session.Capture(), 1).rfind("  Run  Channels  Jobs  Output  Analyze", 0), 0U);

  session.SendKeys({"M-w"});
  ASSERT_TRUE(session.WaitForText("LptIntervalSet            360")) << session.Capture();
  EXPECT_TRUE(Shows(session, "NumberOfSamplesToAverage  100"));
  EXPECT_TRUE(Shows(session, "GasIntervalSet            10"));

  session.SendKeys({"l"});
  ASSERT_TRUE(session.WaitForText("Lpt Print Interval-Sec")) << session.Capture();
  EXPECT_FALSE(Shows(session, "Interval-Seco"));
  session.SendLiteral("400");
  ASSERT_TRUE(session.WaitForText("\u2502400")) << session.Capture();
  session.SendKeys({"Tab"});
  session.SendKeys({"Enter"});
  ASSERT_TRUE(Gone(session, "Lpt Print Interval-Sec")) << session.Capture();

  session.SendKeys({"M-w"});
  EXPECT_TRUE(session.WaitForText("LptIntervalSet            400")) << session.Capture();
  session.SendKeys({"Escape"});
  ASSERT_TRUE(Gone(session, "LptIntervalSet")) << session.Capture();

  session.SendKeys({"M-r"});
  ASSERT_TRUE(session.WaitForText("eXit")) << session.Capture();
  session.SendKeys({"x"});
  ASSERT_TRUE(session.WaitForText("veltrane ended with status 0")) << session.Capture();
  EXPECT_EQ(session.Query("#{alternate_on}"), "0");
  EXPECT_FALSE(Shows(session, "WorkSet")) << session.Capture();
}

}  // namespace
}  // namespace veltrane::testing
