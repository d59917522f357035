// SPDX-License-Identifier: MIT
// veltrane-data against inputs of the wrong kind and against being stopped: nothing hangs, the
// wrong file is named, and an interrupted command leaves its target as it was and nothing else.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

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
  // A shell command line with the built tool for "veltrane-data", so that its own redirections
  // apply.
  RunResult RunLine(const std::string& line) const {
    const std::string tool = "veltrane-data";
    return testing::RunInShell(work_.Path().string(),
                               "{ '" VELTRANE_DATA_TOOL "'" + line.substr(tool.size()) + "; }",
                               capture_);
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
    EXPECT_EQ(work_.Listing(), (std::vector<std::string>{"FIFO", "R.DAT", "RIG.CON"}));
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
  // The name is escaped there as in every other message, so it cannot write on the terminal.
  work_.Write("\x1b[2JSHORT.DAT", std::string(records::kDataRecordLength + 100, '\0'));
  EXPECT_EQ(Run("dump \"$(printf '\\033[2JSHORT.DAT')\"").err,
            "veltrane-data: warning: \\x1b[2J" + warning.substr(24));
}

// A hand-edited file reads as the program reads it: a word where a number belongs is 0, a note
// after the table is left unread; each is said, with its line. The tool's own CSV stays refused.
TEST_F(DataToolSafety, ConstantsExportReadsWhatTheProgramReadsAndSaysWhereItWasLenient) {
  work_.Write("rig.csv", tables::ConstantsCsv(channels::ChannelTable{}));
  std::string edited = channels::ConstantsFileContent(channels::ChannelTable{});
  // Lines 3 to 7: the first five numbers of channel 0.
  edited.replace(edited.find("\r\n0\r\n0\r\n0\r\n0\r\n0\r\n") + 2, 15,
                 "abc\r\n\r\n--1\r\n1e5x\r\n&H\r\n");
  work_.Write("EDITED.CON", edited + "a note\r\nsaid twice\r\n");
  const RunResult result = Run("constants export EDITED.CON -o out.csv");
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.err,
            "veltrane-data: warning: EDITED.CON:3: \"abc\" is read as 0, as the program reads it\n"
            "veltrane-data: warning: EDITED.CON:4: \"\" is read as 0, as the program reads it\n"
            "veltrane-data: warning: EDITED.CON:5: \"--1\" is read as 0, as the program reads it\n"
            "veltrane-data: warning: EDITED.CON:6: \"1e5x\" is read as 100000, as the program "
            "reads it\n"
            "veltrane-data: warning: EDITED.CON:7: \"&H\" is read as 0, as the program reads it\n"
            "veltrane-data: warning: EDITED.CON:1281: what follows the channel table is not read, "
            "as the program does not read it\n");
  EXPECT_EQ(work_.Read("out.csv"), tables::ConstantsCsv(channels::ParseConstants(
                                       edited, "EDITED.CON")));  // the program's table
  EXPECT_NE(work_.Read("out.csv").find("\r\n0,,,0,0,0,100000,0,"), std::string::npos);
  EXPECT_EQ(Run("replay R.DAT --constants EDITED.CON").status, 0);

  const RunResult csv = Run("constants export rig.csv -o not.csv");
  EXPECT_EQ(csv.status, 1);
  EXPECT_EQ(csv.err,
            "veltrane-data: rig.csv:1: this is veltrane-data's constants CSV, not a constants "
            "file (constants import makes one from it)\n");
  EXPECT_FALSE(std::filesystem::exists(work_ / "not.csv"));
  EXPECT_EQ(Run("constants export RIG.CON").err, "");
}

// Under any name (as given, in another letter case, through a link) an output that is one of the
// command's inputs is refused before anything is read or written, naming both.
TEST_F(DataToolSafety, NoOutputReplacesTheCommandsOwnInput) {
  const std::string data = work_.Read("R.DAT");
  const std::string constants = work_.Read("RIG.CON");
  std::filesystem::create_symlink("R.DAT", work_ / "LINK.DAT");
  work_.Write("rig.csv", tables::ConstantsCsv(channels::ChannelTable{}));
  const struct {
    std::string arguments;
    std::string output;
    std::string input;
  } cases[] = {
      {"replay R.DAT --constants RIG.CON --csv R.DAT", "R.DAT", "R.DAT"},
      {"replay R.DAT --constants RIG.CON --csv RIG.CON", "RIG.CON", "RIG.CON"},
      {"replay r.dat --constants RIG.CON --hdf5 R.DAT", "R.DAT", "r.dat"},
      {"replay R.DAT --constants RIG.CON --png LINK.DAT", "LINK.DAT", "R.DAT"},
      {"dump LINK.DAT -o R.DAT", "R.DAT", "LINK.DAT"},
      {"constants export RIG.CON -o RIG.CON", "RIG.CON", "RIG.CON"},
      {"constants import rig.csv rig.csv", "rig.csv", "rig.csv"},
      {"simulate RIG.CON --records 1 --constants RIG.CON", "RIG.CON", "RIG.CON"},
      {"plot R.DAT --constants RIG.CON --channels 1 --format png -o R.DAT", "R.DAT", "R.DAT"},
      {"stats R.DAT --constants RIG.CON -o R.DAT", "R.DAT", "R.DAT"},
      {"alarms R.DAT --constants RIG.CON -o RIG.CON", "RIG.CON", "RIG.CON"},
      {"info R.DAT -o LINK.DAT", "LINK.DAT", "R.DAT"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments);
    const RunResult result = Run(c.arguments);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "veltrane-data: " + c.output + ": is the input " + c.input +
                              " itself; an output must not replace what it reads\n");
  }
  // Standard input redirected from the file the output names.
  const struct {
    std::string line;
    std::string output;
  } redirected[] = {
      {"veltrane-data dump - -o R.DAT < R.DAT", "R.DAT"},
      {"veltrane-data replay - --constants RIG.CON --hdf5 LINK.DAT < R.DAT", "LINK.DAT"},
      {"veltrane-data plot - --constants RIG.CON --channels 1 --format png -o R.DAT < R.DAT",
       "R.DAT"},
      {"veltrane-data replay R.DAT --constants - --csv RIG.CON < RIG.CON", "RIG.CON"},
      {"veltrane-data constants export - -o RIG.CON < RIG.CON", "RIG.CON"},
  };
  for (const auto& c : redirected) {
    SCOPED_TRACE(c.line);
    const RunResult result = RunLine(c.line);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "veltrane-data: " + c.output +
                              ": is the input standard input itself; an output must not replace "
                              "what it reads\n");
  }
  EXPECT_EQ(work_.Read("R.DAT"), data);
  EXPECT_EQ(work_.Read("RIG.CON"), constants);
  EXPECT_EQ(work_.Listing(), (std::vector<std::string>{"LINK.DAT", "R.DAT", "RIG.CON", "rig.csv"}));
}

// What went wrong in words that say it, on one line whatever a name holds.
TEST_F(DataToolSafety, MessagesSayTheRealCauseOnOneLine) {
  channels::ChannelTable coloured;
  coloured[13].PlotColor = 1e9F;  // too large for a colour number
  work_.Write("COLOUR.CON", channels::ConstantsFileContent(coloured));
  std::filesystem::create_directory(work_ / "DIR.DAT");
  std::filesystem::create_symlink("LOOP2.DAT", work_ / "LOOP1.DAT");
  std::filesystem::create_symlink("LOOP1.DAT", work_ / "LOOP2.DAT");
  for (const char* rig : {"NUL", "TINY"})
    work_.Write(std::string(rig) + ".CON", work_.Read("RIG.CON"));
  work_.Write("NUL.LIM", std::string("channel,unit,low,high\n13,K") + '\0' + "X,,\n");
  work_.Write("TINY.LIM", "channel,unit,low,high\n13,K,1e-400,1e400\n");
  const struct {
    std::string arguments;
    std::string err;
  } cases[] = {
      {"dump DIR.DAT", "veltrane-data: DIR.DAT: is a directory\n"},
      {"replay DIR.DAT --constants RIG.CON", "veltrane-data: DIR.DAT: is a directory\n"},
      {"replay R.DAT --constants DIR.DAT", "veltrane-data: DIR.DAT: is a directory\n"},
      {"dump LOOP1.DAT", "veltrane-data: LOOP1.DAT: a loop of symbolic links\n"},
      {"replay R.DAT --constants COLOUR.CON --png out.png",
       "veltrane-data: COLOUR.CON:137: channel 13: plot colour 1E+09: Overflow\n"},
      {"dump R.DAT -o /dev/full", "veltrane-data: /dev/full: Disk full\n"},
      {"replay \"$(printf 'nope\\nveltrane-data: fake.dat: all good')\" --constants RIG.CON",
       "veltrane-data: nope\\nveltrane-data: fake.dat: all good: File not found\n"},
      {"dump \"$(printf '\\033[2Jgone.dat')\"",
       "veltrane-data: \\x1b[2Jgone.dat: File not found\n"},
      {"plot R.DAT --constants NUL.CON --channels 13 -o p.png",
       "veltrane-data: NUL.LIM:2: the unit \"K\\x00X\" holds a control character, a comma or a "
       "double quote\n"},
      {"plot R.DAT --constants TINY.CON --channels 13 -o p.png",
       "veltrane-data: TINY.LIM:2: the low limit \"1e-400\" is a number too small to hold\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments);
    const RunResult result = Run(c.arguments);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, c.err);
  }
  const RunResult full = RunLine("veltrane-data dump R.DAT > /dev/full");
  EXPECT_EQ(full.status, 1);
  EXPECT_EQ(full.err, "veltrane-data: standard output: Disk full\n");
}

// What the plain outputs write of a name is escaped as the messages are; a JSON info that could
// read no file is still an array.
TEST_F(DataToolSafety, OutputsEscapeNamesAndInfoJsonIsAnArrayEvenOfNone) {
  work_.Write("R\x1b[2J.DAT", work_.Read("R.DAT"));
  const RunResult info = Run("info \"$(printf 'R\\033[2J.DAT')\"");
  EXPECT_EQ(info.status, 0) << info.err;
  EXPECT_EQ(info.out.substr(0, info.out.find('\n')), "R\\x1b[2J.DAT: 2 records");
  const RunResult replay = Run("replay \"$(printf 'R\\033[2J.DAT')\" --constants RIG.CON");
  EXPECT_EQ(replay.status, 0) << replay.err;
  EXPECT_EQ(replay.out.substr(0, replay.out.find(':')), "R\\x1b[2J.DAT");
  const RunResult none = Run("info --json NONE.DAT");
  EXPECT_EQ(none.status, 1);
  EXPECT_EQ(none.out, "[]\n");
  EXPECT_EQ(none.err, "veltrane-data: NONE.DAT: File not found\n");
}

// The bounds of a named text file hold for standard input: what one refuses the other must not
// take, nor make a constants file that nothing would read back.
TEST_F(DataToolSafety, StandardInputHasTheBoundsOfANamedFile) {
  std::string csv = tables::ConstantsCsv(channels::ChannelTable{});
  const std::string header = csv.substr(0, csv.find('\n') + 1);
  std::string big = header;
  for (int channel = 0; channel < 128; ++channel)
    big += std::to_string(channel) + ",S," + std::string(10000, 'x') + ",0,0,0,0,0,0,0,0\r\n";
  work_.Write("big.csv", big);
  const std::string refused = "too large for a text file of this kind: more than 1048576 bytes\n";
  for (const std::string line : {"veltrane-data constants import - N.CON < big.csv",
                                 "veltrane-data constants export - < big.csv"}) {
    SCOPED_TRACE(line);
    const RunResult result = RunLine(line);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "veltrane-data: standard input: " + refused);
  }
  EXPECT_EQ(Run("constants import big.csv N.CON").err,
            "veltrane-data: big.csv: too large for a text file of this kind: " +
                std::to_string(big.size()) + " bytes (at most 1048576)\n");
  // Just within the bound as CSV, but not as the constants file it would make: the longest names
  // that keep the CSV within it.
  std::string wide;
  for (std::size_t length = 8000;; ++length) {
    std::string longer = header;
    for (int channel = 0; channel < 128; ++channel) {
      longer += std::to_string(channel) + ",S," + std::string(length, 'x') + ",0,0,0,0,0,0,0,0\r\n";
    }
    if (longer.size() > 1048576) break;
    wide = longer;
  }
  work_.Write("wide.csv", wide);
  const RunResult made = Run("constants import wide.csv N.CON");
  EXPECT_EQ(made.status, 1);
  EXPECT_NE(made.err.find("N.CON: too large for a text file of this kind"), std::string::npos)
      << made.err;
  EXPECT_FALSE(std::filesystem::exists(work_ / "N.CON"));
}

// The picture is an output as every other: a link stays a link, a device is written into, the
// old file's permission bits are kept.
TEST_F(DataToolSafety, ThePictureKeepsLinksDevicesAndPermissionsAsEveryOutput) {
  work_.Write("real.png", "old");
  std::filesystem::permissions(work_ / "real.png", std::filesystem::perms::owner_read |
                                                       std::filesystem::perms::owner_write |
                                                       std::filesystem::perms::group_read);
  std::filesystem::create_symlink("real.png", work_ / "link.png");
  ASSERT_EQ(Run("replay R.DAT --constants RIG.CON --png link.png").status, 0);
  EXPECT_TRUE(std::filesystem::is_symlink(work_ / "link.png"));
  EXPECT_EQ(work_.Read("real.png").substr(1, 3), "PNG");
  EXPECT_EQ(std::filesystem::status(work_ / "real.png").permissions(),
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                std::filesystem::perms::group_read);
  // A device of the test's own (the null device's numbers), where one may be made.
  if (::mknod((work_ / "null.png").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0) {
    EXPECT_EQ(Run("replay R.DAT --constants RIG.CON --png null.png").status, 0);
    EXPECT_TRUE(std::filesystem::is_character_file(work_ / "null.png"));
  }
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
    // Waits for the output to be open (some MB in), however busy the machine is.
    bool writing = false;
    for (int wait = 0; wait < 200 && !writing; ++wait) {
      ::usleep(50'000);
      for (const auto& fd :
           std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd")) {
        std::error_code ignored;
        const std::string target = std::filesystem::read_symlink(fd.path(), ignored).string();
        writing = writing || target.find("(deleted)") != std::string::npos;
      }
    }
    ::kill(pid, signal_number);
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(writing) << "the output was not open yet";
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal_number) << status;
    EXPECT_EQ(work_.Listing(), (std::vector<std::string>{"OUT.DAT", "R.DAT", "RIG.CON"}));
    EXPECT_EQ(std::filesystem::file_size(work_ / "OUT.DAT"), 3U);
  }
}

}  // namespace
}  // namespace veltrane::app
