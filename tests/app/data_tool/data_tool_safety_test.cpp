// SPDX-License-Identifier: MIT
// veltrane-data against inputs of the wrong kind and against being stopped: nothing hangs, the
// wrong file is named, and an interrupted command leaves its target as it was and nothing else.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>

#include <filesystem>
#include <string>
#include <vector>

#include "channels/constants_file.h"
#include "records/data_record.h"
#include "support/shell_run.h"
#include "support/temp_directory.h"
#include "tables/constants_csv.h"

namespace veltrane::app {
namespace {

using testing::RunResult;

class DataToolSafety : public ::testing::Test {
 protected:
  DataToolSafety() {
    work_.Write("RIG.CON", channels::ConstantsFileContent(channels::ChannelTable{}));
    work_.Write("R.DAT", std::string(2 * records::kDataRecordLength, '\0'));
  }
  RunResult Run(const std::string& arguments) const {
    return testing::RunInShell(work_.Path().string(), "'" VELTRANE_DATA_TOOL "' " + arguments,
                               capture_);
  }
  std::vector<std::string> Listing() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(work_.Path()))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  testing::TempDirectory work_;
  testing::TempDirectory capture_;
};

TEST_F(DataToolSafety, InputsThatAreNoOrdinaryFilesAreRefusedWithoutWaiting) {
  ASSERT_EQ(::mkfifo((work_ / "FIFO").c_str(), 0600), 0);
  const struct {
    std::string arguments;
    std::string err;
  } cases[] = {
      {"constants export FIFO", "veltrane-data: FIFO: not an ordinary file but a named pipe\n"},
      {"constants import FIFO OUT.CON",
       "veltrane-data: FIFO: not an ordinary file but a named pipe\n"},
      {"dump FIFO", "veltrane-data: FIFO: not an ordinary file but a named pipe\n"},
      {"replay FIFO --constants RIG.CON",
       "veltrane-data: FIFO: not an ordinary file but a named pipe\n"},
      {"replay R.DAT --constants FIFO",
       "veltrane-data: FIFO: not an ordinary file but a named pipe\n"},
      {"replay R.DAT --constants /dev/zero",
       "veltrane-data: /dev/zero: not an ordinary file but a character device\n"},
      {"simulate OUT.DAT --records 1 --constants FIFO",
       "veltrane-data: FIFO: not an ordinary file but a named pipe\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments);
    const RunResult result = Run(c.arguments);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, c.err);
    EXPECT_EQ(Listing(), (std::vector<std::string>{"FIFO", "R.DAT", "RIG.CON"}));
  }
}

TEST_F(DataToolSafety, AHugeTextFileIsRefusedBeforeItIsRead) {
  work_.Write("HUGE.CON", "");
  std::filesystem::resize_file(work_ / "HUGE.CON", std::uintmax_t{1} << 30);  // sparse
  for (const std::string arguments :
       {"constants export HUGE.CON", "replay R.DAT --constants HUGE.CON"}) {
    SCOPED_TRACE(arguments);
    const RunResult result = Run(arguments);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err,
              "veltrane-data: HUGE.CON: too large for a text file of this kind: 1073741824 bytes "
              "(at most 1048576)\n");
  }
}

// The program reads a short last record with zeros; the tools read it so too, and say so.
TEST_F(DataToolSafety, ADataFileOfNoWholeNumberOfRecordsIsReadWithAWarning) {
  work_.Write("SHORT.DAT", std::string(records::kDataRecordLength + 100, '\0'));
  const std::string warning =
      "veltrane-data: warning: SHORT.DAT: 370 bytes is not a whole number of 270-byte records; "
      "the last record is read with zeros\n";
  for (const std::string arguments : {"dump SHORT.DAT", "replay SHORT.DAT --constants RIG.CON"}) {
    SCOPED_TRACE(arguments);
    const RunResult result = Run(arguments);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, warning);
  }
  EXPECT_EQ(Run("dump SHORT.DAT").out, Run("dump SHORT.DAT --count 2").out);
  EXPECT_EQ(Run("dump R.DAT").err, "");
}

TEST_F(DataToolSafety, ConstantsExportRefusesWhatIsPlainlyNoConstantsFile) {
  work_.Write("rig.csv", ConstantsCsv(channels::ChannelTable{}));
  std::string worded = channels::ConstantsFileContent(channels::ChannelTable{});
  worded.replace(worded.find("\r\n0\r\n") + 2, 1, "watts");  // line 3: the first number
  work_.Write("WORDED.CON", worded);
  work_.Write("LONG.CON", channels::ConstantsFileContent(channels::ChannelTable{}) + "0\r\n0\r\n");
  const struct {
    std::string arguments;
    std::string err;
  } cases[] = {
      {"constants export rig.csv",
       "veltrane-data: rig.csv:1: this is veltrane-data's constants CSV, not a constants file "
       "(constants import makes one from it)\n"},
      {"constants export WORDED.CON",
       "veltrane-data: WORDED.CON:3: \"watts\" stands where a number must; not a constants "
       "file\n"},
      {"constants export LONG.CON",
       "veltrane-data: LONG.CON: 1282 lines, more than a constants file's 1280; not a constants "
       "file\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments);
    const RunResult result = Run(c.arguments + " -o out.csv");
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, c.err);
    EXPECT_FALSE(std::filesystem::exists(work_ / "out.csv"));
  }
  EXPECT_EQ(Run("constants export RIG.CON").status, 0);
}

// Stopped while it writes (the output is open, some MB in), by any signal, kill -9 included. Run
// without a shell: a shell's background job would ignore SIGINT.
TEST_F(DataToolSafety, AnInterruptedCommandLeavesItsTargetAsItWasAndNothingElse) {
  work_.Write("OUT.DAT", "old");
  for (const int signal_number : {SIGINT, SIGTERM, SIGHUP, SIGKILL}) {
    SCOPED_TRACE(signal_number);
    const pid_t pid = ::fork();
    if (pid == 0) {
      if (::chdir(work_.Path().c_str()) != 0) ::_exit(127);
      ::execl(VELTRANE_DATA_TOOL, VELTRANE_DATA_TOOL, "simulate", "OUT.DAT", "--records", "1000000",
              static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::usleep(300'000);
    bool writing = false;
    for (const auto& fd :
         std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd")) {
      std::error_code ignored;
      const std::string target = std::filesystem::read_symlink(fd.path(), ignored).string();
      writing = writing || target.find("(deleted)") != std::string::npos;
    }
    ::kill(pid, signal_number);
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(writing) << "the output was not open yet";
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal_number) << status;
    EXPECT_EQ(Listing(), (std::vector<std::string>{"OUT.DAT", "R.DAT", "RIG.CON"}));
    EXPECT_EQ(std::filesystem::file_size(work_ / "OUT.DAT"), 3U);
  }
}

}  // namespace
}  // namespace veltrane::app
