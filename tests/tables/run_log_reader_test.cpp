// SPDX-License-Identifier: MIT
// A run log read back: its events with their details, a row cut short or foreign left out with its
// line, and a file that is no run log refused.
#include "tables/run_log_reader.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/runtime/runtime_error.h"
#include "support/temp_directory.h"

namespace veltrane::tables {
namespace {

// Writes small logs into a temporary directory and reads them back with ReadRunLog, which puts
// whole rows into entries and the line numbers of the others into broken_lines. Write returns the
// full path, which serves both as input for the reader and as the answer expected from
// RunLogBeside.
class RunLogReader : public ::testing::Test {
 protected:
  std::string Write(const std::string& name, const std::string& text) {
    // Binary mode keeps the line ends as given, and the temporary stream closes at the end of this
    // statement, so the file is complete before it is read.
    std::ofstream(dir_ / name, std::ios::binary) << text;
    return (dir_ / name).string();
  }
  testing::TempDirectory dir_;
};

TEST_F(RunLogReader, ReadsTheEventsAndLeavesOutWhatIsNoWholeRow) {
  const std::string path =
      Write("RUN7.LOG",
            "timestamp,record,elapsed_seconds,event,detail\r\n"
            "2027-01-04T10:00:00+01:00,1,0,session-start,board=sim;refrig_pwr=2.0065\r\n"
            "2027-01-04T10:30:00+01:00,30,1800,programme,name=hilo;state=level;power_part=0.5\r\n"
            "2027-01-04T10:31:00+01:00,31,1860,comment,\"text=a, b %3B c\"\r\n"
            "not,a,row\r\n"
            "2027-01-04T10:32:00+01:00,x,1920,comment,text=y\r\n"
            "2027-01-04T10:33:00+01:00,33,1980,comment,\"text=cut sh");
  const RunLog log = ReadRunLog(path);
  ASSERT_EQ(log.entries.size(), 3U);
  EXPECT_EQ(log.entries[0].event, "session-start");
  EXPECT_EQ(log.entries[0].Value("refrig_pwr"), "2.0065");
  EXPECT_EQ(log.entries[1].record, 30);
  EXPECT_EQ(log.entries[1].elapsed_seconds, 1800.0);
  EXPECT_EQ(log.entries[1].Value("power_part"), "0.5");
  // Here level is the value of state, and a lookup goes by key only.
  EXPECT_EQ(log.entries[1].Value("level"), std::nullopt);
  // The escaped %3B is decoded only after the detail is split at its semicolons, so it stays part
  // of the text.
  EXPECT_EQ(log.entries[2].Value("text"), "a, b ; c");
  EXPECT_EQ(log.entries[2].line, 4);
  EXPECT_EQ(log.broken_lines, (std::vector<int>{5, 6, 7}));

  // No data file is created here: the log is found from the name alone.
  EXPECT_EQ(RunLogBeside((dir_ / "RUN7.DAT").string()), path);
  EXPECT_EQ(RunLogBeside((dir_ / "run7.dat").string()), path) << "in another letter case";
  EXPECT_EQ(RunLogBeside((dir_ / "RUN8.DAT").string()), std::nullopt);
  EXPECT_EQ(RunLogBeside("-"), std::nullopt);
}

TEST_F(RunLogReader, RefusesAFileThatIsNoRunLog) {
  for (const char* text : {"", "record,date,time\r\n1,2,3\r\n"}) {
    SCOPED_TRACE(text);
    EXPECT_THROW(ReadRunLog(Write("X.LOG", text)), runtime::RuntimeError);
  }
}

}  // namespace
}  // namespace veltrane::tables
