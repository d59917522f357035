// SPDX-License-Identifier: MIT
#include "platform/printer/print_process.h"

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "platform/runtime/ending_signals.h"
#include "support/temp_directory.h"

namespace veltrane::printer {
namespace {

using End = CommandResult::End;
using std::chrono::milliseconds;

// Runs real commands under RunPrintCommand and checks how each ended, what it answered and which
// processes it left. Shell wraps a command line for /bin/sh and supplies a short job; the
// CommandWatch carries the deadline or the callback that asks for a stop. Where a background
// process matters, the command writes its pid to a file, which PidIn reads back so that the test
// can look for the process or kill it. The tests need Linux's /proc and the usual shell tools.
CommandResult Shell(const std::string& command, const CommandWatch& watch,
                    std::string_view job = "job\r\n") {
  return RunPrintCommand("/bin/sh", {"sh", "-c", command}, job, watch);
}

// Whether the process is gone: no such process, or a zombie nobody has reaped yet.
bool Gone(pid_t pid) {
  // A killed process does not vanish at once, so it is looked for again every 10 ms for up to
  // three seconds.
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  while (std::chrono::steady_clock::now() < give_up) {
    // Signal 0 delivers nothing and only asks whether the process can be signalled.
    if (::kill(pid, 0) != 0) return true;
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string pid_field, name, state;
    // The line starts like "123 (sleep) S"; splitting at blanks gives the state as long as the
    // name contains none.
    stat >> pid_field >> name >> state;
    if (state == "Z") return true;
    std::this_thread::sleep_for(milliseconds(10));
  }
  return false;
}

pid_t PidIn(const testing::TempDirectory& dir, const char* name) {
  const std::string text = dir.Read(name);
  // 0 stands for no pid. Callers must check for it, because kill takes 0 as the caller's whole
  // process group.
  return text.empty() ? 0 : static_cast<pid_t>(std::stol(text));
}

TEST(PrintCommand, ACommandThatDoesNotFinishIsEndedWithEveryProcessItStarted) {
  struct Case {
    const char* name;
    std::string command;  // writes the pid of a process it started to the file "child"
  };
  // An ignored signal stays ignored in child processes, so in the second case the sleep shrugs off
  // SIGTERM as well. The third closes its three standard streams, so their end must not be taken
  // for the command's.
  const Case cases[] = {
      {"sleeps", "sleep 100 & echo $! > child; wait"},
      {"ignores SIGTERM", "trap '' TERM; sleep 100 & echo $! > child; wait; wait"},
      {"stops reading and writing", "exec 0<&- 1>&- 2>&-; sleep 100 & echo $! > child; wait"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::TempDirectory dir;
    CommandWatch watch;
    watch.deadline = milliseconds(300);
    const CommandResult result = Shell("cd '" + dir.Path().string() + "'; " + c.command, watch);
    EXPECT_EQ(result.end, End::TimedOut);
    const pid_t child = PidIn(dir, "child");
    ASSERT_GT(child, 0);
    EXPECT_TRUE(Gone(child)) << "process " << child << " outlived its job";
  }
}

TEST(PrintCommand, TheWatcherStopsACommandAndIsAskedOnlyWhileItRuns) {
  int asked = 0;
  CommandWatch watch;
  // True on the third call only; the count checked afterwards shows that nobody asks again once
  // the stop is requested.
  watch.stop_requested = [&asked] { return ++asked == 3; };
  EXPECT_EQ(Shell("sleep 100", watch).end, End::Stopped);
  EXPECT_EQ(asked, 3);
  asked = 0;
  EXPECT_EQ(Shell("cat >/dev/null", watch).end, End::Succeeded);
  // cat ends with the job's input. A third question would have stopped it, so fewer than three
  // must have been asked.
  EXPECT_LT(asked, 3);
}

TEST(PrintCommand, TheCommandsExitEndsTheJobThoughABackgroundChildHoldsItsOutput) {
  testing::TempDirectory dir;
  CommandWatch watch;
  watch.deadline = std::chrono::seconds(5);
  // The sleep inherits the output pipe and keeps it open for a minute. Waiting for the pipe to
  // close would run into the five-second deadline and end as TimedOut.
  const CommandResult result =
      Shell("echo spooled; cat >/dev/null; sleep 60 & echo $! > '" + (dir / "child").string() + "'",
            watch);
  EXPECT_EQ(result.end, End::Succeeded);
  EXPECT_EQ(result.answer, "spooled");
  // After a success the background process is left alone, so the test ends it itself.
  if (const pid_t child = PidIn(dir, "child"); child > 0) ::kill(child, SIGKILL);
}

TEST(PrintCommand, TheAnswerIsBoundedAndFreeOfControlCharacters) {
  CommandWatch watch;
  const CommandResult chatty = Shell("yes 'no paper' | head -c 1000000 >&2; exit 2", watch);
  EXPECT_EQ(chatty.end, End::Failed);
  EXPECT_EQ(chatty.how, "exit status 2");
  // Turning a line feed into "; " adds one byte: the nine bytes of a "no paper" line become ten,
  // well within the extra half.
  EXPECT_LE(chatty.answer.size(), kAnswerLimit + kAnswerLimit / 2);  // "; " for each "\n"
  EXPECT_TRUE(chatty.answer.starts_with("no paper; no paper; "));
  const CommandResult steering = Shell("printf 'a\\033[2Jb\\tc\\r\\n'; exit 1", watch);
  // The escape and the tab each become a blank, and the line end at the close is dropped.
  EXPECT_EQ(steering.answer, "a [2Jb c");
}

TEST(PrintCommand, TheJobTitleAndOtherAdditionsReachTheEnvironment) {
  testing::TempDirectory dir;
  ::setenv("VELTRANE_TEST_VARIABLE", "old", 1);
  // The variable already has a value in this process, so the addition must replace the inherited
  // one.
  const CommandResult result =
      RunPrintCommand("/bin/sh", {"sh", "-c", "printf '%s' \"$VELTRANE_TEST_VARIABLE\"; exit 1"},
                      "", {}, {{"VELTRANE_TEST_VARIABLE", "veltrane VTCONS.CON"}});
  ::unsetenv("VELTRANE_TEST_VARIABLE");
  EXPECT_EQ(result.answer, "veltrane VTCONS.CON");
}

TEST(PrintCommand, TheCommandCanBeEndedBySignalsTheProgramIgnores) {
  struct sigaction ignore = {};
  ignore.sa_handler = SIG_IGN;
  struct sigaction previous[std::size(runtime::kEndingSignals)] = {};
  // Ignored signals stay ignored across exec, so the command would inherit this unless they are
  // reset for it.
  for (std::size_t i = 0; i < std::size(runtime::kEndingSignals); ++i)
    sigaction(runtime::kEndingSignals[i], &ignore, &previous[i]);
  const CommandResult result =
      Shell("sed -n 's/^SigIgn:[[:space:]]*//p' /proc/self/status; exit 1", CommandWatch{});
  // Restored before the answer is parsed, so that an exception from stoull cannot leave the test
  // process ignoring these signals.
  for (std::size_t i = 0; i < std::size(runtime::kEndingSignals); ++i)
    sigaction(runtime::kEndingSignals[i], &previous[i], nullptr);
  const unsigned long long ignored = std::stoull(result.answer, nullptr, 16);
  // The mask is hexadecimal with signal n at bit n - 1: SIGTERM, 15, is 0x4000.
  for (const int signal : runtime::kEndingSignals)
    EXPECT_EQ(ignored & (1ULL << (signal - 1)), 0U) << "signal " << signal << " stays ignored";
}

TEST(PrintCommand, AProgramThatIsNotInstalledDoesNotStart) {
  const CommandResult result =
      RunPrintCommand("no-such-print-program", {"no-such-print-program"}, "job", {});
  EXPECT_EQ(result.end, End::NotStarted);
  // No shell stands between, so the failed start gives the system's error number rather than an
  // exit status.
  EXPECT_EQ(result.start_error, ENOENT);
}

}  // namespace
}  // namespace veltrane::printer
