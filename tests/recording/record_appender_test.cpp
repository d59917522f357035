// SPDX-License-Identifier: MIT
// The append-only record file and the recording's sync schedule.
#include "recording/record_appender.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <vector>

#include "platform/files/host_io.h"
#include "platform/runtime/runtime_error.h"
#include "recording/run_log.h"
#include "recording/run_recording.h"
#include "support/temp_directory.h"

namespace veltrane::recording {
namespace {

using testing::TempDirectory;

// Exercises the append-only record file by itself, then through a recording that decides when to
// sync it. Records here are ten copies of one byte, so the expected size and contents of a file
// can be written down directly and compared with both the object's counts and the bytes on disk.
// One case lowers the file size limit of the whole process and has to restore it before later
// tests write.
std::vector<std::uint8_t> Record(std::uint8_t fill) { return std::vector<std::uint8_t>(10, fill); }

TEST(RecordAppender, WritesEachRecordAfterTheLastWholeOne) {
  TempDirectory dir;
  // Twenty bytes are two whole 10-byte records, so the first append returns 3.
  dir.Write("RUN.DAT", std::string(20, 'a'));
  RecordAppender file(dir / "RUN.DAT", "RUN.DAT", 10);
  EXPECT_EQ(file.Records(), 2);
  EXPECT_EQ(file.SyncedRecords(), 2) << "synced as it was opened";
  EXPECT_EQ(file.Append(Record('b')), 3);
  EXPECT_EQ(file.Append(Record('c')), 4);
  // Appending leaves the synced count at 2; only the Sync below brings it up to 4.
  EXPECT_EQ(file.SyncedRecords(), 2);
  file.Sync();
  EXPECT_EQ(file.SyncedRecords(), 4);
  EXPECT_EQ(dir.Read("RUN.DAT"),
            std::string(20, 'a') + std::string(10, 'b') + std::string(10, 'c'));
}

TEST(RecordAppender, CreatesAMissingFileAndRefusesOneThatEndsInsideARecord) {
  TempDirectory dir;
  EXPECT_EQ(RecordAppender(dir / "NEW.DAT", "NEW.DAT", 10).Records(), 0);
  EXPECT_TRUE(std::filesystem::exists(dir / "NEW.DAT"));
  // Two records and a half: appending at byte 25 would put each later record off its 10-byte
  // boundary.
  dir.Write("CUT.DAT", std::string(25, 'x'));
  try {
    RecordAppender file(dir / "CUT.DAT", "CUT.DAT", 10);
    FAIL() << "opened";
  } catch (const runtime::RuntimeError& error) {
    EXPECT_EQ(error.Code(), runtime::ErrorCode::Refused);
    EXPECT_STREQ(error.what(),
                 "CUT.DAT: holds 25 bytes, not a whole number of 10-byte records; it is left as "
                 "it is and not recorded into");
  }
  EXPECT_EQ(dir.Read("CUT.DAT"), std::string(25, 'x'));
}

// A write that crosses the file size limit is cut short; the part written is taken back.
TEST(RecordAppender, AWriteThatFindsNoRoomLeavesTheRecordsBeforeIt) {
  TempDirectory dir;
  RecordAppender file(dir / "RUN.DAT", "RUN.DAT", 10);
  file.Append(Record('a'));
  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  files::FailWritesPastFileSizeLimit();  // as the programs do at start-up
  rlimit limit = saved;
  // Room for the first record and five bytes of the second, so the failing write can leave a
  // partial record to be removed. Only the soft limit changes, which lets the saved value be set
  // again.
  limit.rlim_cur = 15;
  setrlimit(RLIMIT_FSIZE, &limit);
  try {
    file.Append(Record('b'));
    // ADD_FAILURE carries on where FAIL would return, so the limit is restored on this path too.
    ADD_FAILURE() << "appended past the limit";
  } catch (const runtime::RuntimeError& error) {
    EXPECT_EQ(error.Code(), runtime::ErrorCode::DiskFull);
  }
  setrlimit(RLIMIT_FSIZE, &saved);
  EXPECT_EQ(file.Records(), 1);
  EXPECT_EQ(dir.Read("RUN.DAT"), std::string(10, 'a'));
  EXPECT_EQ(file.Append(Record('c')), 2) << "room again: the next record follows the last";
}

// The data file and its log are each locked while recorded into; the lock holds against a second
// opening in the same program as against another program, and goes with the close.
TEST(RecordedFile, AFileOneRecordingHoldsIsRefusedToAnotherUntilItIsClosed) {
  TempDirectory dir;
  const std::string refused = ": another program is recording into it; nothing is recorded here";
  {
    const RecordAppender first(dir / "RUN.DAT", "RUN.DAT", 10);
    try {
      const RecordAppender second(dir / "RUN.DAT", "RUN.DAT", 10);
      ADD_FAILURE() << "the data file opened twice";
    } catch (const runtime::RuntimeError& error) {
      EXPECT_EQ(std::string(error.what()), "RUN.DAT" + refused);
    }
    const RunLogFile log(dir / "RUN.LOG", "RUN.LOG");
    try {
      const RunLogFile again(dir / "RUN.LOG", "RUN.LOG");
      ADD_FAILURE() << "the log opened twice";
    } catch (const runtime::RuntimeError& error) {
      EXPECT_EQ(std::string(error.what()), "RUN.LOG" + refused);
    }
  }
  // The block's end has destroyed both holders, and their locks went with them.
  EXPECT_NO_THROW(RecordAppender(dir / "RUN.DAT", "RUN.DAT", 10));
}

TEST(RunRecording, SyncsWhenThePeriodHasPassedAndOnClose) {
  TempDirectory dir;
  RunRecording recording;
  const EventTime when{"1992-06-01T08:00:00+00:00", 60};
  recording.Open(dir / "RUN.DAT", "RUN.DAT", 10, 100.0, dir / "RUN.LOG", when, {});
  struct Step {
    double now;
    int period;
    std::int64_t synced;
  };
  // The recording opened at 100 with nothing synced. At 159 only 59 seconds have passed; at 160
  // the full 60 have, so all three records are synced. At 170 the count restarts from 160, and
  // periods of 0 and -1 sync at each append.
  const Step steps[] = {{130, 60, 0}, {159, 60, 0}, {160, 60, 3},
                        {170, 60, 3}, {171, 0, 5},  {172, -1, 6}};
  for (const Step& step : steps) {
    recording.Append(Record('r'), step.now, step.period, when);
    EXPECT_EQ(recording.Synced(), step.synced) << step.now;
  }
  EXPECT_EQ(recording.Written(), 6);
  recording.Close(when, "exit");
  EXPECT_FALSE(recording.IsOpen());
  EXPECT_EQ(dir.Read("RUN.DAT").size(), 60U);
}

}  // namespace
}  // namespace veltrane::recording
