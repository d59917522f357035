// SPDX-License-Identifier: MIT
// The run log through veltrane-data as a process: a heat-step run made with its log, printed by
// events, told by info, carried by replay's CSV and dump, and the steps calibrate takes from it
// (or, without it, from the input power, saying which).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/shell_run.h"
#include "support/temp_directory.h"

namespace veltrane::testing {
namespace {

// Each test runs the data tool through a shell in a fresh directory: simulate writes a data file
// and its log there, and later commands read those files back. The tests compare exit status,
// standard output and standard error, so the files on disk are the state that passes from one
// command to the next. Simulate therefore has to come first, and the log is removed after the
// commands that need it have run. The calibration output from before the removal is kept, to be
// matched with the output after it.
class RunLogCommands : public ::testing::Test {
 protected:
  // Commands run inside work_, so the constants file is copied there and can be given by its bare
  // name.
  RunLogCommands() {
    std::filesystem::copy_file(std::filesystem::path(VELTRANE_EXAMPLES) / "VTCONS.CON",
                               work_ / "VTCONS.CON");
  }
  // The tool's path stands in single quotes, so blanks in it do no harm. The arguments are not
  // quoted: the shell splits them, and a caller must quote a word that holds blanks itself.
  RunResult Tool(const std::string& arguments) {
    return RunInShell(work_.Path().string(), "'" VELTRANE_DATA_TOOL "' " + arguments, capture_);
  }
  TempDirectory work_;
  TempDirectory capture_;
};

TEST_F(RunLogCommands, AHeatStepRunTellsItsStoryAndItsSteps) {
  // At 60 seconds a record, 120 records end at 7200 seconds, and a balance time of 1800 seconds is
  // over at record 30. These two results explain the record and time fields expected in the log
  // below.
  ASSERT_EQ(Tool("simulate HS.DAT --records 120 --programme hilo --balance-time 1800 "
                 "--constants VTCONS.CON")
                .status,
            0);
  const std::string log = work_.Read("HS.LOG");
  // rfind with position 0 can match at the start alone, so this asks that the header be the first
  // line, not just somewhere in the text.
  EXPECT_EQ(log.rfind("timestamp,record,elapsed_seconds,event,detail\r\n", 0), 0U) << log;
  EXPECT_NE(log.find(",1,0,session-start,board=rig model (veltrane-data simulate);data_file=HS.DAT;"
                     "constants=VTCONS.CON;display_interval=60;refrig_pwr=2.0065;programme=hilo;"
                     "balance_time=1800\r\n"),
            std::string::npos)
      << log;
  // 1800 seconds after the session's start at 07:59:00 is 08:29:00. The three voltages equal 4, 3
  // and 2.5 times the square root of the power part 0.5.
  EXPECT_NE(log.find("1992-06-01T08:29:00+00:00,30,1800,programme,name=hilo;state=level;"
                     "level=low;power_part=0.5;v72=2.828427;v74=2.1213202;v75=1.767767\r\n"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find(",121,7200,session-end,how=end-run;records=120\r\n"), std::string::npos);

  const RunResult events = Tool("events HS.DAT");
  ASSERT_EQ(events.status, 0) << events.err;
  EXPECT_EQ(events.out, log) << "not on a terminal: the CSV as written";

  const RunResult info = Tool("info HS.DAT");
  ASSERT_EQ(info.status, 0) << info.err;
  EXPECT_NE(info.out.find("run log HS.LOG: 7 events, 1 sessions, 5 heater levels loaded\n"
                          "  session 1 from record 1, 1992-06-01T07:59:00+00:00, board rig model "
                          "(veltrane-data simulate), programme hilo on\n"
                          "    ended by end-run before record 121\n"),
            std::string::npos)
      << info.out;

  // Kept for the comparison after the log is gone. That comparison asks for equal CSV with and
  // without a log, so the sentence naming the source of the steps is looked for in the plain
  // report instead.
  const RunResult logged = Tool("calibrate HS.DAT --constants VTCONS.CON --csv");
  ASSERT_EQ(logged.status, 0) << logged.err;
  const RunResult report = Tool("calibrate HS.DAT --constants VTCONS.CON");
  EXPECT_NE(report.out.find("5 heat steps; the steps are the programme levels of the run log."),
            std::string::npos)
      << report.out;

  // Each record's latest event in a last column.
  const std::string low =
      "programme name=hilo;state=level;level=low;power_part=0.5;v72=2.828427;v74=2.1213202;"
      "v75=1.767767\r\n";
  const RunResult replayed =
      Tool("replay HS.DAT --constants VTCONS.CON --csv - --channels 64 --events");
  ASSERT_EQ(replayed.status, 0) << replayed.err;
  EXPECT_NE(replayed.out.find("joules_in,joules_out,ch80,event\r\n1,"), std::string::npos);
  // The programme event belongs to record 30: its text ends that row, and the next row starts with
  // 31. Row 31 then ends in a bare comma, so an event is not carried on to later records.
  EXPECT_NE(replayed.out.find(low + "31,"), std::string::npos) << replayed.out;
  EXPECT_NE(replayed.out.find(",\r\n32,"), std::string::npos) << "no event: empty";
  const RunResult dumped = Tool("dump HS.DAT --events");
  ASSERT_EQ(dumped.status, 0) << dumped.err;
  EXPECT_NE(dumped.out.find("count63,event\r\n"), std::string::npos);
  EXPECT_NE(dumped.out.find(low + "31,"), std::string::npos);

  // From here on the data file stands alone. Dump with --events and the events command must fail
  // with status 1, while calibrate must still succeed by another way of finding the steps.
  std::filesystem::remove(work_ / "HS.LOG");
  const RunResult unlogged = Tool("dump HS.DAT --events");
  EXPECT_EQ(unlogged.status, 1);
  EXPECT_NE(unlogged.err.find("HS.DAT has no run log beside it (HS.LOG) for --events"),
            std::string::npos)
      << unlogged.err;
  const RunResult found = Tool("calibrate HS.DAT --constants VTCONS.CON --csv");
  ASSERT_EQ(found.status, 0) << found.err;
  EXPECT_EQ(found.out, logged.out) << "the input power steps where the log says";
  EXPECT_NE(Tool("calibrate HS.DAT --constants VTCONS.CON")
                .out.find("no run log: the steps are found in the input power (channel 64)"),
            std::string::npos);
  const RunResult none = Tool("events HS.DAT");
  EXPECT_EQ(none.status, 1);
  EXPECT_NE(none.err.find("HS.DAT has no run log beside it (HS.LOG)"), std::string::npos)
      << none.err;
}

// With a log that tells of a ramped programme, calibrate refuses with status 1 and names the
// programme. Standard output must stay empty, so a script gets no half-written report.
TEST_F(RunLogCommands, ASawToothLogHasNoStepsToFit) {
  ASSERT_EQ(Tool("simulate ST.DAT --records 120 --programme sawtooth --balance-time 1800 "
                 "--constants VTCONS.CON")
                .status,
            0);
  const RunResult report = Tool("calibrate ST.DAT --constants VTCONS.CON");
  EXPECT_EQ(report.status, 1);
  EXPECT_NE(report.err.find("SawTooth, which ramps the input power"), std::string::npos)
      << report.err;
  EXPECT_EQ(report.out, "");
}

}  // namespace
}  // namespace veltrane::testing
