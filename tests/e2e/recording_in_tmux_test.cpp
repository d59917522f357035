// SPDX-License-Identifier: MIT
// The built program recording in tmux under what its host does to it: a file size limit, a
// signal that ends it, a second program recording into the same file.
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdlib>
#include <string>

#include "program_in_tmux.h"
#include "support/text_lines.h"

namespace veltrane::testing {
namespace {

std::string AlertText(TmuxSession& session) { return AlertMessage(session.Capture()); }

// The shell's own limit, in the blocks its ulimit counts (512 bytes for dash, 1024 for bash).
std::int64_t LimitBytes(const std::string& directory, int blocks) {
  const std::string command = "cd '" + directory + "' && sh -c 'ulimit -f " +
                              std::to_string(blocks) +
                              "; trap \"\" XFSZ; head -c 100000 /dev/zero > probe' 2>/dev/null";
  [[maybe_unused]] const int status = std::system(command.c_str());
  return FileSize(std::filesystem::path(directory) / "probe");
}

TEST_F(ProgramInTmux, AFileSizeLimitStopsTheRecordingKeepingEveryWholeRecord) {
  const std::filesystem::path file = dir_ / "920601.dat";
  const std::int64_t records = LimitBytes(dir_.Path().string(), 8) / 270;
  ASSERT_GT(records, 3);
  // The shell starts the program with SIGXFSZ at its default action, which would end it.
  TmuxSession session(Command("--record --time-scale 600", "ulimit -f 8; "), 80, 43);
  StartRecording(session, file, static_cast<int>(records));
  const std::string message =
      "920601.dat: the file size limit is reached: recording stopped; the " +
      std::to_string(records) + " records written before are kept";
  ASSERT_TRUE(TmuxSession::WaitFor([&] {
    return AlertText(session).find(message) != std::string::npos;
  })) << session.Capture();
  EXPECT_EQ(FileSize(file), records * 270) << "the cut record taken back";
  session.SendKeys({"Enter"});
  session.SendKeys({"M-r"});
  ASSERT_TRUE(session.WaitForText("eXit")) << session.Capture();
  session.SendKeys({"x"});
  EXPECT_TRUE(session.WaitForText("veltrane ended with status 0")) << session.Capture();
}

// The descriptor a line of strace's output returned ("openat(...) = 5"), or -1.
int Returned(const std::string& line) {
  const std::size_t at = line.rfind("= ");
  return at == std::string::npos ? -1 : std::atoi(line.c_str() + at + 2);
}

// What strace saw: the data file made, its directory synced after it, the file and its run log
// synced after the signal.
struct SyncTrace {
  explicit SyncTrace(const std::string& trace) {
    bool made = false;
    int directory = -1;
    bool signalled = false;
    for (const std::string& line : LinesOf(trace)) {
      if (line.find("920601.dat\", O_RDONLY|O_CREAT") != std::string::npos) made = true;
      if (line.find("920601.dat\", O_WRONLY") != std::string::npos && Returned(line) >= 0)
        data_fd = Returned(line);
      if (line.find("920601.log\", O_RDWR") != std::string::npos && Returned(line) >= 0)
        log_fd = Returned(line);
      if (made && line.find("O_DIRECTORY") != std::string::npos) directory = Returned(line);
      if (directory >= 0 &&
          line.find(" fsync(" + std::to_string(directory) + ")") != std::string::npos)
        directory_synced = true;
      if (line.find("--- SIGTERM") != std::string::npos) signalled = true;
      if (signalled &&
          line.find(" fdatasync(" + std::to_string(data_fd) + ")") != std::string::npos)
        synced_after_signal = true;
      if (signalled && line.find(" fdatasync(" + std::to_string(log_fd) + ")") != std::string::npos)
        log_synced_after_signal = true;
    }
  }
  int data_fd = -1;
  int log_fd = -1;
  bool directory_synced = false;
  bool synced_after_signal = false;
  bool log_synced_after_signal = false;
};

TEST_F(ProgramInTmux, SigtermSyncsTheRecordingAndItsLogAndANewFileIsSyncedIntoItsDirectory) {
  if (std::system("strace -V >/dev/null 2>&1") != 0) GTEST_SKIP() << "strace is not installed";
  const std::filesystem::path file = dir_ / "920601.dat";
  const std::string trace = (dir_ / "trace").string();
  // No leak check: the sanitizer's cannot run under a tracer (nor does it at a signal's end).
  TmuxSession session(
      Command("--record --time-scale 600", "ASAN_OPTIONS=detect_leaks=0 strace -f -qq -o '" +
                                               trace + "' -e trace=openat,fsync,fdatasync "),
      80, 43);
  ASSERT_TRUE(session.WaitForText("Welcomes You!")) << session.Capture();
  session.SendKeys({"Enter"});
  ASSERT_TRUE(session.WaitForText("WorkSet")) << session.Capture();
  // Synced only at the first record 3000 s after the opening: the signal's sync is the next one.
  session.SendKeys({"M-w"});
  ASSERT_TRUE(session.WaitForText("WriteDiskIntervalSet")) << session.Capture();
  session.SendKeys({"w"});
  ASSERT_TRUE(session.WaitForText("Disk Write Interval-Se")) << session.Capture();
  session.SendLiteral("3000");
  session.SendKeys({"Tab"});
  session.SendKeys({"Enter"});
  ASSERT_TRUE(TmuxSession::WaitFor([&] { return !Shows(session, "Disk Write Interval-Se"); }));
  StartRecordingFromMenu(session, file, 3);
  const int program = ChildOf(ChildOf(session.ProcessId()));
  ASSERT_GT(program, 0);
  ASSERT_EQ(::kill(program, SIGTERM), 0);
  ASSERT_TRUE(session.WaitForText("veltrane ended with status 143")) << session.Capture();
  const SyncTrace seen(Contents(trace));
  ASSERT_GE(seen.data_fd, 0) << Contents(trace);
  EXPECT_TRUE(seen.directory_synced) << Contents(trace);
  EXPECT_TRUE(seen.synced_after_signal) << Contents(trace);
  ASSERT_GE(seen.log_fd, 0) << Contents(trace);
  EXPECT_TRUE(seen.log_synced_after_signal) << Contents(trace);
  EXPECT_EQ(FileSize(file) % 270, 0);
}

TEST_F(ProgramInTmux, ASecondProgramIsRefusedTheFileAnotherIsRecordingInto) {
  const std::filesystem::path file = dir_ / "920601.dat";
  TmuxSession first(Command("--record --time-scale 600"), 80, 43);
  StartRecording(first, file, 3);
  TmuxSession second(Command("--record --time-scale 600"), 80, 43);
  ASSERT_TRUE(second.WaitForText("Welcomes You!")) << second.Capture();
  second.SendKeys({"Enter"});
  ASSERT_TRUE(second.WaitForText("WorkSet")) << second.Capture();
  second.SendKeys({"M-r"});
  ASSERT_TRUE(second.WaitForText("Start Run")) << second.Capture();
  second.SendKeys({"s"});
  ASSERT_TRUE(TmuxSession::WaitFor([&] {
    return AlertText(second).find("920601.dat: another program is recording into it") !=
           std::string::npos;
  })) << second.Capture();
  const std::int64_t before = FileSize(file);
  ASSERT_TRUE(
      TmuxSession::WaitFor([&] { return FileSize(file) >= before + std::int64_t{3} * 270; }));
  first.SendKeys({"Escape"});
  const std::vector<std::int32_t> clocks = RunClocks(Contents(file));
  for (std::size_t n = 0; n < clocks.size(); ++n)
    ASSERT_EQ(clocks[n], 60 * (n + 1)) << "record " << n + 1 << " is the first program's";
}

}  // namespace
}  // namespace veltrane::testing
