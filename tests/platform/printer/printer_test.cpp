// SPDX-License-Identifier: MIT
#include "platform/printer/printer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/runtime/runtime_error.h"
#include "support/temp_directory.h"

namespace veltrane::printer {
namespace {

using runtime::ErrorCode;
using runtime::RuntimeError;

// Sends jobs to files, shell commands and CUPS queues and checks what arrives or how the failure
// reads. Write and EndLine only build up the job's text; Finish sends it and Abandon drops it, so
// a test that compares the two must copy Job before Finish. For queues, FakeLp puts scripts named
// lp and lpstat at the front of PATH while it lives. Failures come as a RuntimeError, which
// FailureOf turns into its message, or are caught as a PrintFailure that also names a cause.
class PrinterTest : public ::testing::Test {
 protected:
  // A command that writes its input to the file `name` of the temporary directory.
  std::string CatTo(const char* name) const { return "|cat > '" + (dir_ / name).string() + "'"; }
  // The message of the RuntimeError that finishing a two-line job raises.
  static std::string FailureOf(const std::string& destination) {
    Printer printer(destination);
    printer.Write("A");
    printer.EndLine();
    try {
      printer.Finish();
    } catch (const RuntimeError& error) {
      EXPECT_EQ(error.Code(), ErrorCode::DeviceIoError);
      // A failed job is not kept for another try: the next one starts empty.
      EXPECT_TRUE(printer.Job().empty());
      return std::string(error.Message());
    }
    ADD_FAILURE() << destination << " did not fail";
    // Reached only when nothing was thrown; the empty text then fails the caller's comparison too.
    return {};
  }

  testing::TempDirectory dir_;
};

TEST_F(PrinterTest, DestinationsAreQueuesCommandsAfterABarAndPathsOtherwise) {
  using Kind = PrinterDestination::Kind;
  struct Case {
    const char* text;
    PrinterDestination destination;
  };
  // The bare word cups means the default queue, so a file of that name has to be given as ./cups.
  const Case cases[] = {
      {"cups", {Kind::Queue, ""}},
      {"cups:desk", {Kind::Queue, "desk"}},
      {"|lp", {Kind::Command, "lp"}},
      {"|lp -d desk", {Kind::Command, "lp -d desk"}},
      {"out/list.txt", {Kind::File, "out/list.txt"}},
      {"./cups", {Kind::File, "./cups"}},
  };
  for (const Case& c : cases) EXPECT_EQ(ParsePrinterDestination(c.text), c.destination) << c.text;
  // Without an argument the printer is the default queue, the same as "cups".
  EXPECT_EQ(Printer().Destination(), (PrinterDestination{PrinterDestination::Kind::Queue, ""}));
  // Refused are an empty text, a bar with no command but blanks, and a queue name with a blank or
  // a line feed in it. The constructor throws, before there is a job to lose.
  for (const char* refused : {"", "|", "|  ", "cups:my desk", "cups:desk\n"}) {
    SCOPED_TRACE(refused);
    try {
      Printer printer(refused);
      ADD_FAILURE() << "accepted";
    } catch (const RuntimeError& error) {
      EXPECT_EQ(error.Code(), ErrorCode::Refused);
    }
  }
}

TEST_F(PrinterTest, LinesEndWithCarriageReturnLineFeedAndWrapAfterEightyColumns) {
  struct Case {
    std::string written;
    std::string job;
    // The column after EndLine, counted from 1.
    int column;
  };
  const std::string eighty(80, 'x');
  const Case cases[] = {
      {"AB", "AB\r\n", 1},
      {eighty, eighty + "\r\n", 1},  // a full line ends once, no blank line after it
      {eighty + "yz", eighty + "\r\nyz\r\n", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.written.size());
    // The command never runs, because the test looks at the job without finishing it.
    Printer printer("|cat");
    printer.Write(c.written);
    // The column stays past the end of a full line until another character comes: 2 characters
    // give 3, 80 give 81, and 82 give 3 again on the second line.
    EXPECT_EQ(printer.Column(), static_cast<int>((c.written.size() - 1) % 80) + 2);
    printer.EndLine();
    EXPECT_EQ(printer.Job(), c.job);
    EXPECT_EQ(printer.Column(), c.column);
  }
}

TEST_F(PrinterTest, AFileReceivesEachFinishedJobAppendedAsADeviceWould) {
  // The earlier line must survive, which shows that the file is appended to and not replaced.
  dir_.Write("printer", "earlier\r\n");
  Printer printer((dir_ / "printer").string());
  printer.Write(" 1  \x8E");  // bytes pass unchanged
  printer.EndLine();
  printer.Finish();
  printer.Write("second job");
  printer.EndLine();
  // Sends only the second job; had the first stayed in the buffer, it would be in the file twice.
  printer.Finish();
  EXPECT_EQ(dir_.Read("printer"), "earlier\r\n 1  \x8E\r\nsecond job\r\n");
  EXPECT_TRUE(printer.Job().empty());
}

TEST_F(PrinterTest, ACommandReadsTheWholeJobOnItsInput) {
  Printer printer(CatTo("piped"));
  // 79 characters stay below the wrap, so each line is 81 bytes with its CR LF and the job is
  // 162000 bytes, against the 65536 a Linux pipe holds by default.
  const std::string line(79, 'q');
  for (int i = 0; i < 2000; ++i) {  // far more than a pipe holds
    printer.Write(line);
    printer.EndLine();
  }
  // Copied first, because Finish empties the job.
  const std::string job = printer.Job();
  printer.Finish();
  EXPECT_EQ(dir_.Read("piped"), job);
}

// Both sides could block here: the command on its 300000 bytes of output, the sender on the job.
// Finish has to read the answer while it is still writing; writing the whole job first would never
// end.
TEST_F(PrinterTest, ACommandThatTalksALotStillGetsItsJob) {
  // It fills its output pipe before it reads a byte, and the job is larger than a pipe holds.
  Printer printer("|yes 'chatter' | head -c 300000; cat > '" + (dir_ / "piped").string() + "'");
  for (int i = 0; i < 2000; ++i) {
    printer.Write(std::string(79, 'q'));
    printer.EndLine();
  }
  const std::string job = printer.Job();
  printer.Finish();
  EXPECT_EQ(dir_.Read("piped"), job);
}

TEST_F(PrinterTest, AbandonSendsNothing) {
  Printer printer(CatTo("abandoned"));
  printer.Write("half a list");
  printer.Abandon();
  EXPECT_TRUE(printer.Job().empty());
  EXPECT_EQ(printer.Column(), 1);
  Printer unfinished(CatTo("dropped"));
  // Write alone only fills the job; without Finish the command is not started.
  unfinished.Write("never finished");
  // The shell creates the file as soon as it starts cat, even for empty input, so a missing file
  // shows that the command never ran.
  EXPECT_FALSE(std::filesystem::exists(dir_ / "abandoned"));
  EXPECT_FALSE(std::filesystem::exists(dir_ / "dropped"));
}

TEST_F(PrinterTest, AFailingCommandRaisesItsOwnMessage) {
  struct Case {
    std::string destination;
    std::string message;
  };
  // The message is the command's text followed by what it wrote, with lines joined by "; " and
  // outer blanks trimmed. Only a command that wrote nothing is described by its exit status or
  // signal. In the kill case $$ is the shell itself, and the last message is worded as dash,
  // running as sh, puts it.
  const Case cases[] = {
      {"|sh -c 'echo lp: Error - No default destination >&2; exit 1'",
       "printer command sh -c 'echo lp: Error - No default destination >&2; exit 1': "
       "lp: Error - No default destination"},
      {"|echo first; echo '  second  ' >&2; exit 3",
       "printer command echo first; echo '  second  ' >&2; exit 3: "
       "first; second"},
      {"|false", "printer command false: exit status 1"},
      {"|kill -9 $$", "printer command kill -9 $$: stopped by signal 9"},
      {"|no-such-print-command",
       "printer command no-such-print-command: sh: 1: no-such-print-command: not found"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.destination);
    EXPECT_EQ(FailureOf(c.destination), c.message);
  }
}

TEST_F(PrinterTest, AFileThatCannotBeWrittenRaisesTheSystemsReason) {
  EXPECT_EQ(
      FailureOf((dir_ / "missing" / "printer").string()),
      "printer file " + (dir_ / "missing" / "printer").string() + ": No such file or directory");
  // /dev/full opens normally and refuses the write, while the missing directory above already
  // fails the opening.
  EXPECT_EQ(FailureOf("/dev/full"), "printer file /dev/full: No space left on device");
}

TEST_F(PrinterTest, ACommandThatLeavesTheJobUnreadEndsWithItsOwnStatus) {
  // The job is larger than a pipe holds, so writing it meets a closed pipe.
  const std::string job(300000, 'z');
  Printer quits("|exit 0");
  quits.Write(job);
  // The command decides: status 0 is a success even though the job was not read. The closed pipe
  // must neither raise an error nor kill this process with SIGPIPE.
  EXPECT_NO_THROW(quits.Finish());
  Printer fails("|exit 4");
  fails.Write(job);
  try {
    fails.Finish();
    ADD_FAILURE() << "no error";
  } catch (const RuntimeError& error) {
    // The command's status is reported, not the broken pipe the sender met.
    EXPECT_EQ(error.Message(), "printer command exit 4: exit status 4");
  }
}

// A stand-in for CUPS's lp on PATH: it keeps its arguments and its input, and answers as told;
// beside it an lpstat that says whether the scheduler runs.
class FakeLp {
 public:
  // The directory goes in front of the old PATH instead of replacing it, because the script itself
  // needs cat.
  explicit FakeLp(const std::string& answer_and_status = "exit 0",
                  const std::string& scheduler = "scheduler is running")
      : saved_path_(std::getenv("PATH")) {
    // Arguments are kept one to a line. The input is read to its end before answer_and_status
    // runs, so even an lp that fails has taken the whole job.
    dir_.Write("lp", "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + (dir_ / "arguments").string() +
                         "'\ncat > '" + (dir_ / "input").string() + "'\n" + answer_and_status +
                         "\n");
    dir_.Write("lpstat", "#!/bin/sh\necho '" + scheduler + "'\n");
    // A PATH search finds only files with execute permission.
    std::filesystem::permissions(dir_ / "lp", std::filesystem::perms::owner_all);
    std::filesystem::permissions(dir_ / "lpstat", std::filesystem::perms::owner_all);
    ::setenv("PATH", (dir_.Path().string() + ":" + saved_path_).c_str(), 1);
  }
  ~FakeLp() { ::setenv("PATH", saved_path_.c_str(), 1); }
  // Not copyable, because each object puts PATH back in its destructor and a copy would do so a
  // second time.
  FakeLp(const FakeLp&) = delete;
  FakeLp& operator=(const FakeLp&) = delete;

  std::string Arguments() const { return dir_.Read("arguments"); }
  std::string Input() const { return dir_.Read("input"); }

 private:
  testing::TempDirectory dir_;
  std::string saved_path_;
};

TEST_F(PrinterTest, ACupsQueueGetsTheJobThroughLpAsUtf8WithItsTitle) {
  struct Case {
    std::string destination;
    std::string arguments;
  };
  // A queue's name adds -d; without one lp is left to choose its default.
  const Case cases[] = {
      {"cups:desk", "-o\ndocument-format=text/plain\n-t\nveltrane VTCONS.CON\n-d\ndesk\n"},
      {"cups", "-o\ndocument-format=text/plain\n-t\nveltrane VTCONS.CON\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.destination);
    // Made before the job is finished so that lp is found on PATH, and gone at the end of the
    // case, so the next starts with an empty directory.
    const FakeLp lp;
    Printer printer(c.destination);
    // The code page's u-umlaut, degree sign, smiling face, note and the house of 0x7F.
    printer.Write(
        " 1  T\x81"
        "R\xF8\x01\x0E\x7F");
    printer.EndLine();
    printer.Finish({"veltrane VTCONS.CON", {}});
    EXPECT_EQ(lp.Arguments(), c.arguments);
    // Bytes below 0x20 become the code page's pictures, 0x01 the smiling face and 0x0E the note,
    // while the CR LF that ends the line stays as it is.
    EXPECT_EQ(lp.Input(), " 1  T\u00FCR\u00B0\u263A\u266B\u2302\r\n");
  }
}

TEST_F(PrinterTest, ACommandFindsTheJobTitleInItsEnvironment) {
  // The title is an argument to printf and not its format, so the backslash in it is not taken for
  // an escape.
  Printer printer("|printf '%s' \"$VELTRANE_JOB_TITLE\" > '" + (dir_ / "title").string() + "'");
  printer.Write("x");
  printer.Finish({"veltrane A:\\RIG.CON", {}});
  EXPECT_EQ(dir_.Read("title"), "veltrane A:\\RIG.CON");
}

TEST_F(PrinterTest, EachFailureSaysWhatKindItIs) {
  using Cause = PrintFailure::Cause;
  struct Case {
    std::string lp;  // how the stand-in lp ends; empty: there is no lp at all
    std::string destination;
    Cause cause;
    std::string reason;
    std::string scheduler = "scheduler is running";  // what lpstat -r says
  };
  const std::string no_default = "echo 'lp: Error - No default destination.' >&2; exit 1";
  const std::string no_queue = "echo 'lp: The printer or class does not exist.' >&2; exit 1";
  // The two complaints of lp appear twice each. Only what lpstat says turns the cause into
  // SchedulerNotRunning; the reason remains lp's own words. For commands after a bar, a timeout
  // also quotes what was written before the stop.
  const Case cases[] = {
      {no_default, "cups", Cause::NoDefaultDestination, "lp: Error - No default destination."},
      {no_queue, "cups:desk", Cause::NoSuchQueue, "lp: The printer or class does not exist."},
      // lp answers so when no scheduler runs at all.
      {no_queue, "cups:desk", Cause::SchedulerNotRunning,
       "lp: The printer or class does not exist.", "scheduler is not running"},
      {no_default, "cups", Cause::SchedulerNotRunning, "lp: Error - No default destination.",
       "scheduler is not running"},
      {"echo 'lp: Error - Unsupported document-format' >&2; exit 1", "cups:desk", Cause::Refused,
       "lp: Error - Unsupported document-format"},
      {"", "cups:desk", Cause::CommandMissing, "lp: No such file or directory"},
      {"exit 0", "|no-such-print-command", Cause::CommandMissing,
       "sh: 1: no-such-print-command: not found"},
      {"exit 0", "|sleep 100", Cause::TimedOut, "no end after 0.2 s: stopped"},
      {"exit 0", "|echo waiting for paper; sleep 100", Cause::TimedOut,
       "no end after 0.2 s: stopped; it wrote: waiting for paper"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.destination);
    // Saved here as well as in FakeLp, because the case without an lp changes PATH directly.
    const std::string saved_path = std::getenv("PATH");
    std::optional<FakeLp> lp;
    // The fixture's directory contains no lp, and as the whole of PATH it hides any that is
    // installed.
    if (c.lp.empty()) {
      ::setenv("PATH", dir_.Path().c_str(), 1);
    } else {
      lp.emplace(c.lp, c.scheduler);
    }
    Printer printer(c.destination);
    printer.Write("list");
    PrintJobOptions options;
    // Appears as "0.2 s" in the timeout reasons. It holds for the other cases too, whose commands
    // end by themselves well before it.
    options.watch.deadline = std::chrono::milliseconds(200);
    try {
      printer.Finish(options);
      ADD_FAILURE() << "no error";
    } catch (const PrintFailure& failure) {
      EXPECT_EQ(failure.Why(), c.cause);
      EXPECT_EQ(failure.Reason(), c.reason);
      // The full message is the destination's description and the bare reason, so Reason can be
      // shown without the printer's name.
      EXPECT_EQ(failure.Message(),
                "printer " + DescriptionOf(printer.Destination()) + ": " + c.reason);
    }
    lp.reset();
    ::setenv("PATH", saved_path.c_str(), 1);
  }
}

}  // namespace
}  // namespace veltrane::printer
