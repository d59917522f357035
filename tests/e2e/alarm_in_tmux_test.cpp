// SPDX-License-Identifier: MIT
// An alarm in a real terminal: the program rings the terminal's bell once, keeps the record count
// on the rows below the screen in front of the alarm, shows the alarm window on F2 and tells the
// session's alarms among the notices it prints at exit; the run log beside the file ends the
// session.
#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <string>

#include "program_in_tmux.h"
#include "support/text_lines.h"

namespace veltrane::testing {
namespace {

int Lines(const std::filesystem::path& file) {
  const std::string text = Contents(file);
  return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

class AlarmInTmux : public ProgramInTmux {
 protected:
  void SetUp() override {
    ProgramInTmux::SetUp();
    // The sample rig's cell sits near 1.6 K: above a high limit of 1 from the first record on.
    dir_.Write("VTCONS.LIM", "channel,unit,low,high\n13,K,,1\n");
  }
};

TEST_F(AlarmInTmux, RingsTheBellOnceKeepsTheRecordCountInViewAndWaitsInItsWindow) {
  // Three rows below the 43 of the run display hold the notice line.
  TmuxSession session(Command("--record --time-scale 120"), 80, 46);
  const std::filesystem::path bells = dir_ / "bells.txt";
  session.RecordBells(bells.string());
  StartRecording(session, dir_ / "920601.dat", 6);
  const std::string capture = session.Capture();
  // The rows below wrap the line at its blanks, one blank between words.
  const std::string below = LineOf(capture, 44) + " " + LineOf(capture, 45);
  EXPECT_EQ(below.rfind("recording 920601.dat ", 0), 0U) << capture;
  EXPECT_NE(below.find(" records written, "), std::string::npos) << capture;
  EXPECT_NE(below.find("ALARM ch13 TCELL (F2)"), std::string::npos) << capture;
  EXPECT_EQ(Lines(bells), 1) << "one bell for the alarm, not one a record";

  session.SendKeys({"F2"});
  ASSERT_TRUE(session.WaitForText("In alarm now:")) << session.Capture();
  session.SendKeys({"Enter"});
  ASSERT_TRUE(session.WaitForText("in alarm, acknowledged")) << session.Capture();
  session.SendKeys({"Escape"});
  ASSERT_TRUE(TmuxSession::WaitFor([&] { return !Shows(session, "In alarm now:"); }))
      << session.Capture();
  ASSERT_TRUE(TmuxSession::WaitFor([&] { return !Shows(session, "TCELL (F2)"); }))
      << "acknowledged, it leaves the notice line\n"
      << session.Capture();
  EXPECT_EQ(Lines(bells), 1);

  session.SendKeys({"Escape"});
  ASSERT_TRUE(session.WaitForText("Continue goes on")) << session.Capture();
  session.SendKeys({"M-r"});
  ASSERT_TRUE(session.WaitForText("eXit")) << session.Capture();
  session.SendKeys({"x"});
  ASSERT_TRUE(session.WaitForText("veltrane ended with status 0")) << session.Capture();
  // The printed notices without their line ends and blanks: the terminal wraps them at its width.
  std::string printed = session.Capture();
  printed.erase(
      std::remove_if(printed.begin(), printed.end(), [](char c) { return c == '\n' || c == ' '; }),
      printed.end());
  EXPECT_NE(printed.find("veltrane:ALARMch13TCELL="), std::string::npos) << printed;
  EXPECT_NE(printed.find("veltrane:alarm"), std::string::npos) << printed;
  EXPECT_NE(printed.find("(high1),stillinalarm,acknowledged"), std::string::npos) << printed;
  const std::string log = Contents(dir_ / "920601.log");
  EXPECT_EQ(log.rfind("timestamp,record,elapsed_seconds,event,detail\r\n", 0), 0U) << log;
  EXPECT_NE(log.find(",alarm,channel=13;name=TCELL;"), std::string::npos) << log;
  EXPECT_NE(log.find(",session-end,how=exit;records="), std::string::npos) << log;
}

// A signal that ends the program ends the run log's session too, after the last record.
TEST_F(ProgramInTmux, SigtermEndsTheRunLogsSessionAfterTheLastRecord) {
  const std::filesystem::path file = dir_ / "920601.dat";
  TmuxSession session(Command("--record --time-scale 600"), 80, 43);
  StartRecording(session, file, 3);
  const int program = ChildOf(session.ProcessId());  // the shell's child
  ASSERT_GT(program, 0);
  ASSERT_EQ(::kill(program, SIGTERM), 0);
  ASSERT_TRUE(session.WaitForText("veltrane ended with status 143")) << session.Capture();
  const std::string records = std::to_string(FileSize(file) / 270);
  const std::string log = Contents(dir_ / "920601.log");
  const std::string ending = ",session-end,how=signal;records=" + records + ";signal=SIGTERM\r\n";
  ASSERT_GE(log.size(), ending.size()) << log;
  EXPECT_EQ(log.substr(log.size() - ending.size()), ending) << log;
}

}  // namespace
}  // namespace veltrane::testing
