// SPDX-License-Identifier: MIT
// The built program in a real terminal: tmux runs it at 80 x 43 in a directory with the sample
// constants file, the keys go in as a terminal sends them and the pane shows what it drew.
#include <gtest/gtest.h>

#include <signal.h>

#include <cctype>

#include <algorithm>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "program_in_tmux.h"
#include "support/text_lines.h"

namespace veltrane::testing {
namespace {

std::string Line(const std::string& capture, int number) {
  return testing::LineOf(capture, number);
}

bool Gone(TmuxSession& session, const std::string& text) {
  return TmuxSession::WaitFor([&] { return !Shows(session, text); });
}

// The short names of the sample rig's constants file: the first of each channel's ten lines.
std::vector<std::string> SampleShortNames() {
  std::ifstream file(std::filesystem::path(VELTRANE_EXAMPLES) / "VTCONS.CON");
  std::vector<std::string> names;
  int line_number = 0;
  for (std::string line; std::getline(file, line); ++line_number) {
    if (line_number % 10 != 0) continue;
    const std::size_t open = line.find('"');
    names.push_back(line.substr(open + 1, line.rfind('"') - open - 1));
  }
  return names;
}

// The row with every braille character (U+2800..U+28FF, the chart's dots in blank cells) as a
// blank.
std::string WithoutDots(const std::string& row) {
  std::string text;
  for (std::size_t i = 0; i < row.size(); ++i) {
    const auto byte = static_cast<unsigned char>(row[i]);
    const auto next = i + 1 < row.size() ? static_cast<unsigned char>(row[i + 1]) : 0;
    if (byte == 0xE2 && next >= 0xA0 && next <= 0xA3 && i + 2 < row.size()) {
      text += ' ';
      i += 2;
    } else {
      text += row[i];
    }
  }
  return text;
}

// Whether the row shows the channel's number and name, then a value such as -0.4498, every
// character of them itself (no braille dot in place of a letter, a digit or the point).
bool ShowsEntry(const std::string& dotted_row, int channel, const std::string& name) {
  const std::string row = WithoutDots(dotted_row);
  const std::string entry = (channel < 10 ? " " : "") + std::to_string(channel) + " " + name;
  std::size_t at = row.find(entry);
  if (at == std::string::npos) return false;
  at = row.find_first_not_of(' ', at + entry.size());
  const std::size_t end = std::min(row.find(' ', at), row.size());
  const std::string value = at == std::string::npos ? "" : row.substr(at, end - at);
  const std::size_t point = value.find('.');
  if (point == std::string::npos || value.size() - point != 5) return false;
  for (std::size_t i = 0; i < value.size(); ++i) {
    const bool sign = i == 0 && value[i] == '-';
    if (i != point && !sign && std::isdigit(static_cast<unsigned char>(value[i])) == 0)
      return false;
  }
  return true;
}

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

TEST_F(ProgramInTmux, TellsWhereTheLiveViewListensAtStartAndOnF1) {
  TmuxSession session(Command("--serve 127.0.0.1:0"), 80, 46);  // the notice line below row 43
  const std::string address = "live view at http://127.0.0.1:";
  ASSERT_TRUE(session.WaitForText("Welcomes You!")) << session.Capture();
  EXPECT_TRUE(session.WaitForText("loaded VTCONS.CON; " + address)) << session.Capture();
  session.SendKeys({"Enter"});
  ASSERT_TRUE(session.WaitForText("WorkSet")) << session.Capture();
  session.SendKeys({"F1"});
  ASSERT_TRUE(session.WaitForText("Keys in the menu bar:")) << session.Capture();
  EXPECT_TRUE(Shows(session, "started with: --serve 127.0.0.1:0")) << session.Capture();
  EXPECT_TRUE(Shows(session, address)) << session.Capture();
  session.SendKeys({"Escape"});
  EXPECT_TRUE(Gone(session, "Keys in the menu bar:")) << session.Capture();
}

TEST_F(ProgramInTmux, EveryNameAndValueOfTheLiveTableIsReadableOverTheChart) {
  std::filesystem::copy_file(std::filesystem::path(VELTRANE_EXAMPLES) / "920601.dat",
                             dir_ / "920601.dat");
  TmuxSession session(Command("--time-scale 120"), 80, 43);
  ASSERT_TRUE(session.WaitForText("Welcomes You!")) << session.Capture();
  session.SendKeys({"Enter"});
  ASSERT_TRUE(session.WaitForText("WorkSet")) << session.Capture();
  session.SendKeys({"M-r"});
  ASSERT_TRUE(session.WaitForText("Start Run")) << session.Capture();
  session.SendKeys({"s"});
  // A record every half second; the third has drawn its traces through the table.
  ASSERT_TRUE(session.WaitForText("JoulesIn")) << session.Capture();
  std::this_thread::sleep_for(std::chrono::milliseconds(1600));

  const std::vector<std::string> names = SampleShortNames();
  ASSERT_EQ(names.size(), 128U);
  const std::string capture = session.Capture();
  for (int channel = 0; channel < 72; ++channel) {
    const std::string row = Line(capture, channel % 18 + 1);
    EXPECT_TRUE(ShowsEntry(row, channel, names[static_cast<std::size_t>(channel)]))
        << "channel " << channel << " in row " << channel % 18 + 1 << ": " << row;
  }
  EXPECT_NE(WithoutDots(capture), capture) << "the chart's dots are drawn:\n" << capture;
  // No row below the screen: the notice line is the terminal's title.
  EXPECT_EQ(session.Query("#{pane_title}").rfind("veltrane: 920601.dat  record ", 0), 0U)
      << session.Query("#{pane_title}");
  session.SendKeys({"Escape"});
}

TEST_F(ProgramInTmux, ARecordingKilledMidRunLeavesEveryRecordReadableAndGoesOnAfterThem) {
  const std::filesystem::path file = dir_ / "920601.dat";
  {
    TmuxSession session(Command("--record --time-scale 600"), 80, 43);
    StartRecording(session, file, 12);
    const int program = ChildOf(session.ProcessId());
    ASSERT_GT(program, 0);
    ASSERT_EQ(::kill(program, SIGKILL), 0);
    ASSERT_TRUE(session.WaitForText("veltrane ended with status 137")) << session.Capture();
  }
  const std::string killed = Contents(file);
  ASSERT_EQ(killed.size() % 270, 0U) << "no partial record";
  const std::vector<std::int32_t> clocks = RunClocks(killed);
  ASSERT_GE(clocks.size(), 12U);
  for (std::size_t n = 0; n < clocks.size(); ++n) EXPECT_EQ(clocks[n], 60 * (n + 1)) << n;

  TmuxSession again(Command("--record --time-scale 600"), 80, 43);
  StartRecording(again, file, static_cast<int>(clocks.size()) + 3);
  again.SendKeys({"Escape"});
  const std::string grown = Contents(file);
  EXPECT_EQ(grown.substr(0, killed.size()), killed) << "the earlier records stay as they were";
  EXPECT_EQ(grown.size() % 270, 0U);
}

// Every signal that ends the program gives the terminal back first: the shell after it finds the
// normal screen, the mouse off and the cursor shown.
TEST_F(ProgramInTmux, EverySignalThatEndsTheProgramGivesTheTerminalBack) {
  for (const int signal_number : {SIGTERM, SIGHUP, SIGUSR1, SIGUSR2, SIGALRM}) {
    SCOPED_TRACE(strsignal(signal_number));
    TmuxSession session(Command(), 80, 43);
    ASSERT_TRUE(session.WaitForText("Welcomes You!")) << session.Capture();
    ASSERT_EQ(session.Query("#{alternate_on} #{mouse_any_flag}"), "1 1");
    const int program = ChildOf(session.ProcessId());
    ASSERT_GT(program, 0);
    ::kill(program, signal_number);
    EXPECT_TRUE(
        session.WaitForText("veltrane ended with status " + std::to_string(128 + signal_number)))
        << session.Capture();
    EXPECT_EQ(session.Query("#{alternate_on} #{mouse_any_flag} #{cursor_flag}"), "0 0 1");
  }
}

// Ctrl+S is a key like another: the terminal's flow control is off while the program runs (it
// would stop the program's output, and the run with it), and on again after it.
TEST_F(ProgramInTmux, CtrlSNeverStopsTheProgramAndTheTerminalGetsItsFlowControlBack) {
  TmuxSession session("sh -c \"cd '" + dir_.Path().string() + "' && '" +
                          std::string(VELTRANE_PROGRAM) +
                          "'; stty -a | tr ' ' '\\\\n' | grep -x -- '-*ixon'; exec sleep 600\"",
                      80, 43);
  ASSERT_TRUE(session.WaitForText("Welcomes You!")) << session.Capture();
  session.SendKeys({"C-s"});
  session.SendKeys({"Enter"});
  ASSERT_TRUE(session.WaitForText("WorkSet")) << session.Capture();
  session.SendKeys({"M-r"});
  ASSERT_TRUE(session.WaitForText("eXit")) << session.Capture();
  session.SendKeys({"x"});
  ASSERT_TRUE(TmuxSession::WaitFor([&] {
    const std::vector<std::string> lines = LinesOf(session.Capture());
    return std::find(lines.begin(), lines.end(), "ixon") != lines.end();
  })) << session.Capture();
}

// The notice line is the terminal's title while the program runs; the title of before comes back.
TEST_F(ProgramInTmux, TheTerminalsTitleIsGivenBackAtTheEnd) {
  TmuxSession session("sh -c \"printf '\\\\033]2;the shell\\\\007'; cd '" + dir_.Path().string() +
                          "' && '" + std::string(VELTRANE_PROGRAM) +
                          "'; echo veltrane ended; exec sleep 600\"",
                      80, 25);
  ASSERT_TRUE(session.WaitForText("Welcomes You!")) << session.Capture();
  ASSERT_TRUE(TmuxSession::WaitFor([&] {
    return session.Query("#{pane_title}").rfind("veltrane: ", 0) == 0;
  })) << session.Query("#{pane_title}");
  session.SendKeys({"Enter"});
  ASSERT_TRUE(session.WaitForText("WorkSet")) << session.Capture();
  session.SendKeys({"M-r"});
  ASSERT_TRUE(session.WaitForText("eXit")) << session.Capture();
  session.SendKeys({"x"});
  ASSERT_TRUE(session.WaitForText("veltrane ended")) << session.Capture();
  EXPECT_TRUE(TmuxSession::WaitFor([&] { return session.Query("#{pane_title}") == "the shell"; }))
      << session.Query("#{pane_title}");
}

// What a file holds reaches the error output escaped: an escape sequence in a unit of the limits
// file does not drive the terminal the message is read on.
TEST_F(ProgramInTmux, AControlCharacterFromAFileReachesTheErrorOutputEscaped) {
  std::ofstream(dir_ / "VTCONS.LIM") << "channel,unit,low,high\n13,K\x1b[2J,,\n";
  TmuxSession session(Command("2>err.txt"), 80, 43);
  ASSERT_TRUE(session.WaitForText("veltrane ended with status 1")) << session.Capture();
  EXPECT_EQ(Contents(dir_ / "err.txt"),
            "veltrane: VTCONS.LIM:2: the unit \"K\\x1b[2J\" holds a control character, a comma or "
            "a double quote\n");
}

}  // namespace
}  // namespace veltrane::testing
