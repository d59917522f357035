// SPDX-License-Identifier: MIT
// The veltrane-data executable as a user runs it: help, exit statuses, messages, output files.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "channels/constants_file.h"
#include "records/data_record.h"
#include "support/shell_run.h"
#include "support/temp_directory.h"
#include "tables/constants_csv.h"
#include "tables/data_dump.h"

namespace veltrane::app {
namespace {

using testing::RunResult;

// Runs the built tool through a shell and gives its exit status and both output streams to the
// tests. GoogleTest makes a new fixture for each test, so no file passes from one test to the next
// and each must write or simulate its own inputs. Many tests end by comparing the whole listing of
// the work directory, which shows that a failed command left nothing behind.
class DataToolCli : public ::testing::Test {
 protected:
  // Runs the tool in the work directory with `arguments` as a shell would split them.
  RunResult Run(const std::string& arguments) const {
    // The macro must be a string literal, as it is joined to its neighbours at compile time. The
    // single quotes keep a path with blanks in one piece.
    return testing::RunInShell(work_.Path().string(), "'" VELTRANE_DATA_TOOL "' " + arguments,
                               capture_);
  }

  // Runs a shell command line in the work directory, each "veltrane-data" in it the built tool, so
  // that its own redirections and pipes apply.
  RunResult RunLine(std::string line) const {
    const std::string quoted = "'" VELTRANE_DATA_TOOL "'";
    // The search goes on behind the inserted path. That path may itself contain "veltrane-data",
    // and starting again at `at` would then find it forever.
    for (std::size_t at = line.find(kTool); at != std::string::npos;
         at = line.find(kTool, at + quoted.size())) {
      line.replace(at, kTool.size(), quoted);
    }
    // The braces make one command of the line, so a pipeline in it is handled as a whole.
    return testing::RunInShell(work_.Path().string(), "{ " + line + "; }", capture_);
  }
  static constexpr std::string_view kTool = "veltrane-data";

  // The directory the commands run in; its listing is what the tests compare.
  testing::TempDirectory work_;
  // Kept apart from the work directory so that captured output does not appear in the listings.
  testing::TempDirectory capture_;
};

TEST_F(DataToolCli, EveryCommandHasHelp) {
  const struct {
    std::string arguments;
    // A word the help of that very command must contain, besides "Usage".
    std::string mentions;
  } cases[] = {
      {"--help", "dump"},
      {"constants --help", "import"},
      {"constants export --help", "FILE.CON"},
      {"constants import --help", "OUT.CON"},
      {"dump --help", "--count"},
      {"simulate --help", "--records"},
      {"replay --help", "--hdf5"},
      {"plot --help", "--balance"},
      {"info --help", "--json"},
      {"stats --help", "--every"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments);
    const RunResult result = Run(c.arguments);
    EXPECT_EQ(result.status, 0);
    EXPECT_NE(result.out.find("Usage"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find(c.mentions), std::string::npos) << result.out;
    EXPECT_EQ(result.err, "");
  }
}

// An option that needs another says so once, in its message, and not in the help's option column.
TEST_F(DataToolCli, AnOptionThatNeedsAnotherSaysSoOnce) {
  // Neither R.DAT nor C.CON exists here, so the message shows that the options are judged before
  // any file is opened.
  EXPECT_EQ(Run("replay R.DAT --constants C.CON --channels 1").err,
            "veltrane-data: --channels: needs --csv or --hdf5 (try --help)\n");
  EXPECT_EQ(Run("replay R.DAT --constants C.CON --names").err,
            "veltrane-data: --names: needs --csv (try --help)\n");
  const std::string help = Run("replay --help").out;
  EXPECT_EQ(help.find("Needs"), std::string::npos) << help;
}

TEST_F(DataToolCli, UsageErrorsExitWith2AndOneLine) {
  // The first case runs the tool with no arguments at all. Others are wrong in combination:
  // "replay - --constants -" wants standard input twice, and "--png - --csv -" wants standard
  // output twice. Ranges are tried just outside their ends, such as channel 72 where 71 is the
  // last.
  for (const std::string arguments :
       {"",
        "dump",
        "dump R.DAT --from 0",
        "dump R.DAT --count -1",
        "dump R.DAT --from x",
        "frobnicate",
        "constants import only.csv",
        "simulate OUT.DAT",
        "simulate OUT.DAT --records 5 --display-interval 15",
        "simulate OUT.DAT --records 5 --display-interval 0",
        "simulate OUT.DAT --records -1",
        "replay R.DAT",
        "replay R.DAT --constants C.CON --csv o.csv --channels 0-72",
        "replay R.DAT --constants C.CON --csv o.csv --channels 7-3",
        "replay R.DAT --constants C.CON --channels 1",
        "replay R.DAT --constants C.CON --names",
        "replay R.DAT --constants C.CON --units",
        "replay R.DAT --constants C.CON --refrig-power 2,5",
        "replay R.DAT --constants C.CON --display-interval 0",
        "replay R.DAT --constants C.CON --from 0",
        "replay - --constants -",
        "replay R.DAT --constants C.CON --csv - --screen-text",
        "replay R.DAT --constants C.CON --png - --csv -",
        "replay R.DAT --constants C.CON --hdf5 -",
        "replay R.DAT --constants C.CON --csv ''",
        "replay R.DAT --constants C.CON --hdf5 ''",
        "replay R.DAT --constants C.CON --png ''",
        "simulate OUT.DAT --records 0x10",
        "dump R.DAT --from 1e3",
        "plot R.DAT --constants C.CON -o p.svg",
        "plot R.DAT --constants C.CON --channels 72 -o p.svg",
        "plot R.DAT --constants C.CON --channels 1,x-y",
        "dump R.DAT --since yesterday",
        "dump R.DAT --until 1992-02-30",
        "info",
        "info - -",
        "stats R.DAT --constants C.CON --every 0h",
        "stats R.DAT --constants C.CON --every 1week",
        "replay R.DAT --constants C.CON --comments",
        "plot R.DAT --constants C.CON --channels 1 -o p",
        "plot R.DAT --constants C.CON --channels 1 -o p.svg --format gif",
        "plot R.DAT --constants C.CON --channels 1 -o p.svg --size 100x100",
        "plot R.DAT --constants C.CON --channels 1 -o p.svg --size 1000"}) {
    SCOPED_TRACE(arguments);
    const RunResult result = Run(arguments);
    // A missing file gives status 1, and the files named above are missing. Status 2 therefore
    // shows that the arguments were refused first.
    EXPECT_EQ(result.status, 2);
    // rfind with position 0 can match at the start alone, so this asks whether the text begins
    // with the prefix.
    EXPECT_EQ(result.err.rfind("veltrane-data: ", 0), 0U) << result.err;
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
    EXPECT_EQ(result.out, "");
  }
  // Nothing was written to begin with, so any file found here would have come from a refused
  // command.
  EXPECT_TRUE(work_.Listing().empty());
}

// Names made by `seq -w` carry leading zeros: every whole number is decimal, never octal.
TEST_F(DataToolCli, WholeNumbersAreDecimalWithLeadingZerosAllowed) {
  // Read as octal, 010 would be 8 and the file 8 records long. The seed has the same trap, which
  // the comparison with SEED.DAT catches.
  ASSERT_EQ(Run("simulate TEN.DAT --records 010 --seed 010").status, 0);
  EXPECT_EQ(std::filesystem::file_size(work_ / "TEN.DAT"), 10 * records::kDataRecordLength);
  ASSERT_EQ(Run("simulate SEED.DAT --records 10 --seed 10").status, 0);
  EXPECT_EQ(work_.Read("TEN.DAT"), work_.Read("SEED.DAT"));
  // 08 is not an octal number at all, so an octal reading would refuse it or stop at the 0.
  EXPECT_EQ(Run("simulate EIGHT.DAT --records 3 --seed 08").status, 0);
  const RunResult from = Run("dump TEN.DAT --from 009 --count 01");
  ASSERT_EQ(from.status, 0) << from.err;
  // The two characters after the header line are the first row's record number and its comma.
  EXPECT_EQ(from.out.substr(from.out.find('\n') + 1, 2), "9,");
  work_.Write("C.CON", channels::ConstantsFileContent(channels::ChannelTable{}));
  const RunResult replayed = Run("replay TEN.DAT --constants C.CON --from 010");
  // Record 10 is the last of ten, so one record is left to replay.
  EXPECT_EQ(replayed.out.rfind("TEN.DAT: 1 records replayed (10 to 10)", 0), 0U) << replayed.out;
}

TEST_F(DataToolCli, AFailureGivesOneLineExit1AndNoOutputFile) {
  std::string csv = tables::ConstantsCsv(channels::ChannelTable{});
  // Eleven characters replace eleven, and the sixth field of the row, plot_center, now reads x.
  csv.replace(csv.find("\r\n5,"), 11, "\r\n5,,,0,0,x");  // channel 5's row is line 7
  work_.Write("bad.csv", csv);
  work_.Write("SHORT.CON", "\"A\"\r\n\"B\"\r\n1\r\n");
  const struct {
    std::string arguments;
    std::string err;
  } cases[] = {
      {"dump NONE.DAT -o out.csv", "veltrane-data: NONE.DAT: File not found\n"},
      {"constants export NONE.CON -o out.csv", "veltrane-data: NONE.CON: File not found\n"},
      {"constants export SHORT.CON -o out.csv",
       "veltrane-data: SHORT.CON:4: Input past end of file\n"},
      {"constants import NONE.csv OUT.CON", "veltrane-data: NONE.csv: File not found\n"},
      {"constants import bad.csv OUT.CON",
       "veltrane-data: bad.csv:7: plot_center \"x\" is not a number\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments);
    const RunResult result = Run(c.arguments);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, c.err);
    // The two inputs and nothing more: neither out.csv nor OUT.CON was left. Capitals sort before
    // small letters in the listing.
    EXPECT_EQ(work_.Listing(), (std::vector<std::string>{"SHORT.CON", "bad.csv"}));
  }
}

TEST_F(DataToolCli, WritesToStandardOutputOrTheNamedFile) {
  channels::ChannelTable table;
  // Values that are easily damaged on the way through CSV: a comma inside a name, a leading blank,
  // a very small negative factor and a large limit.
  table[7] = {"P,IN", " input power", 0.1F, -1.5e-8F, 3276.8F, 1e7F, 4.0F, 0.0F, 0.0F, 0.0F};
  const std::string content = channels::ConstantsFileContent(table);
  work_.Write("RIG.CON", content);
  // A record of zero bytes has an empty date, time and comment, and zero for each number.
  work_.Write("Z.DAT", std::string(records::kDataRecordLength, '\0'));

  EXPECT_EQ(Run("constants export RIG.CON").out, tables::ConstantsCsv(table));
  EXPECT_EQ(Run("constants export RIG.CON -o rig.csv").out, "");
  EXPECT_EQ(work_.Read("rig.csv"), tables::ConstantsCsv(table));
  EXPECT_EQ(Run("constants import rig.csv NEW.CON").status, 0);
  // Exported and imported again, the constants file must come back byte for byte.
  EXPECT_EQ(work_.Read("NEW.CON"), content);

  // The record number 1, the three empty texts and three zeros; the loop adds a zero for each
  // converter channel.
  std::string zero_row = "1,,,,0,0,0";
  for (int n = 0; n < channels::kConverterInputCount; ++n) zero_row += ",0";
  EXPECT_EQ(Run("dump Z.DAT").out, tables::DataDumpHeader() + zero_row + "\r\n");
  EXPECT_EQ(Run("dump Z.DAT --from 1 --count 1 --output z.csv").status, 0);
  EXPECT_EQ(work_.Read("z.csv"), tables::DataDumpHeader() + zero_row + "\r\n");
}

TEST_F(DataToolCli, ADashIsStandardInputOrOutput) {
  channels::ChannelTable table;
  // Octal 370 is the degree sign of code page 437, a byte outside ASCII that must pass through the
  // pipes unharmed.
  table[7] = {"P,IN", "\370C", 0.1F, -1.5e-8F, 3276.8F, 1e7F, 4.0F, 0.0F, 0.0F, 0.0F};
  const std::string content = channels::ConstantsFileContent(table);
  work_.Write("RIG.CON", content);
  work_.Write("rig.csv", tables::ConstantsCsv(table));
  work_.Write("Z.DAT", std::string(records::kDataRecordLength, '\0'));
  std::string zero_row = "1,,,,0,0,0";
  for (int n = 0; n < channels::kConverterInputCount; ++n) zero_row += ",0";
  const std::string dump = tables::DataDumpHeader() + zero_row + "\r\n";
  // The replay to named files gives the text and picture that the replays to "-" are compared
  // with. Both files are then removed so that the last listing can show the inputs alone.
  ASSERT_EQ(Run("replay Z.DAT --constants RIG.CON --csv z.csv --png z.png").status, 0);
  const std::string replay = work_.Read("z.csv");
  const std::string picture = work_.Read("z.png");
  std::filesystem::remove(work_ / "z.csv");
  std::filesystem::remove(work_ / "z.png");
  // The dash is tried on both sides, with input redirected or piped. In the case with two records,
  // dumping from the second gives the same zero row with the number 2, so the leading 1 of
  // `zero_row` is cut off and replaced.
  const struct {
    std::string line;
    std::string out;
  } cases[] = {
      {"veltrane-data constants export RIG.CON -o -", tables::ConstantsCsv(table)},
      {"veltrane-data constants export - < RIG.CON", tables::ConstantsCsv(table)},
      {"veltrane-data constants import rig.csv -", content},
      {"cat rig.csv | veltrane-data constants import - -", content},
      {"veltrane-data dump Z.DAT -o -", dump},
      {"veltrane-data dump - < Z.DAT", dump},
      {"cat Z.DAT Z.DAT | veltrane-data dump - --from 2",
       tables::DataDumpHeader() + "2" + zero_row.substr(1) + "\r\n"},
      {"veltrane-data replay Z.DAT --constants RIG.CON --csv -", replay},
      {"veltrane-data replay Z.DAT --constants RIG.CON --png -", picture},
      {"veltrane-data simulate - --records 1 | veltrane-data dump - --count 0",
       tables::DataDumpHeader()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const RunResult result = RunLine(c.line);
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.out, c.out);
  }
  // In particular, no file named "-" was made.
  EXPECT_EQ(work_.Listing(), (std::vector<std::string>{"RIG.CON", "Z.DAT", "rig.csv"}));
}

TEST_F(DataToolCli, AClosedPipeEndsTheCommandQuietly) {
  work_.Write("RIG.CON", channels::ConstantsFileContent(channels::ChannelTable{}));
  // Enough rows to overfill a pipe: 64 counts take at least 128 bytes a row, so 3000 rows are over
  // 380,000 bytes where Linux normally buffers 65,536. The tool is still writing when head has
  // gone.
  ASSERT_EQ(Run("simulate R.DAT --records 3000").status, 0);
  // Run as a shell runs it, and with the pipe's signal ignored, as some parents leave it.
  for (const std::string signal : {"", "trap '' PIPE; "})
    for (const std::string command :
         {"replay R.DAT --constants RIG.CON --csv -", "dump R.DAT", "dump R.DAT -o -"}) {
      SCOPED_TRACE(signal + command);
      // NOLINTNEXTLINE(performance-inefficient-string-concatenation): one string, the argument
      const RunResult result = RunLine("{ " + signal + "veltrane-data " + command +
                                       " 2>err; echo $? >status; } | head -1");
      EXPECT_EQ(result.out.rfind("record,", 0), 0U) << result.out;
      EXPECT_EQ(std::count(result.out.begin(), result.out.end(), '\n'), 1);
      // 141 is 128 + 13, the shell's status for a program ended by SIGPIPE.
      EXPECT_EQ(work_.Read("status"), "141\n");  // as for cat or grep cut short by the pipe
      EXPECT_EQ(work_.Read("err"), "");
    }
  EXPECT_EQ(work_.Listing(), (std::vector<std::string>{"R.DAT", "RIG.CON", "err", "status"}));
}

TEST_F(DataToolCli, NamesAreFoundInAnotherLetterCaseWhenTheExactOneIsMissing) {
  work_.Write("VTCONS.CON", channels::ConstantsFileContent(channels::ChannelTable{}));
  // Two names that differ in letter case alone, so this test needs a file system that tells them
  // apart.
  work_.Write("RUN1.DAT", std::string(records::kDataRecordLength, '\0'));
  work_.Write("Run1.dat", std::string(records::kDataRecordLength, '\0'));
  const struct {
    std::string arguments;
    int status;
    std::string err;
  } cases[] = {
      {"constants export vtcons.con -o out.csv", 0, ""},
      {"replay RUN1.DAT --constants Vtcons.Con", 0, ""},
      {"dump run1.DAT", 1,
       "veltrane-data: run1.DAT: no file has this exact name, and several differ from it only in "
       "letter case: RUN1.DAT, Run1.dat\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments);
    const RunResult result = Run(c.arguments);
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.err, c.err);
  }
  // An output is named as given: it never replaces a file of another case.
  EXPECT_EQ(work_.Listing(),
            (std::vector<std::string>{"RUN1.DAT", "Run1.dat", "VTCONS.CON", "out.csv"}));
}

TEST_F(DataToolCli, ImportWarnsOfNamesTheChannelWindowsCannotEdit) {
  std::string csv = tables::ConstantsCsv(channels::ChannelTable{});
  // The four characters found are put back with the name behind them, so the row grows by a short
  // name that was empty before.
  csv.replace(csv.find("\r\n5,"), 4, "\r\n5,LONGNAME");  // channel 5's row is line 7
  work_.Write("long.csv", csv);
  const RunResult result = Run("constants import long.csv NEW.CON");
  EXPECT_EQ(result.status, 0);
  // LONGNAME is one character over the limit of 7. It is a warning, not a refusal: the status
  // stays 0 and the name is stored whole.
  EXPECT_EQ(result.err,
            "veltrane-data: warning: long.csv:7: short_name has 8 characters; the channel windows "
            "edit at most 7\n");
  EXPECT_NE(work_.Read("NEW.CON").find("\"LONGNAME\""), std::string::npos);
}

// What an analyst does first: pandas.read_csv with its defaults.
TEST_F(DataToolCli, PandasReadsTheCsvsWithTheirCharactersTimesAndNonFiniteValues) {
  channels::ChannelTable table;
  table[13].ShortSymbolName = "\370C";            // 0xF8 is the degree sign
  table[13].LongSymbolName = "\x1B]0;owned\x07";  // a terminal's title sequence
  table[13].ScaleFactor = 10.0F;
  table[16].ScaleFactor = 3e38F;  // the input power overflows: inf, and its spread NaN
  table[43].ScaleFactor = 3e38F;
  work_.Write("RIG.CON", channels::ConstantsFileContent(table));
  // One record that brings together a CP437 character, a real date and time, a NaN with its sign
  // bit set and counts large enough to overflow.
  records::DataRecord record;
  record.date = "06-01-1992";
  record.time = "10:00:00";
  record.comment = "cell at 20\370C";
  record.GasValue = -std::numeric_limits<float>::quiet_NaN();
  record.counts[16] = 16384;
  record.counts[43] = 16384;
  const auto bytes = records::EncodeDataRecord(record);
  work_.Write("R.DAT", std::string(bytes.begin(), bytes.end()));
  // Joined by &&, so status 0 means that all three commands succeeded.
  ASSERT_EQ(RunLine("veltrane-data constants export RIG.CON -o rig.csv && veltrane-data dump R.DAT "
                    "-o dump.csv && veltrane-data replay R.DAT --constants RIG.CON --csv r.csv")
                .status,
            0);
  // The types are printed along with the values: a column pandas could read only as text would
  // show another type and fail.
  work_.Write("check.py",
              "import pandas as pd\n"
              "rig = pd.read_csv('rig.csv')\n"
              "dump = pd.read_csv('dump.csv')\n"
              "replay = pd.read_csv('r.csv', parse_dates=['timestamp'])\n"
              "print(rig.short_name[13], rig.long_name[13], dump.comment[0], dump.gas[0])\n"
              "print(replay.ch64[0], replay.joules_in[0], replay.ch71[0], replay.ch71.dtype)\n"
              "print(replay.timestamp[0], replay.timestamp.dtype)\n");
  const RunResult result = RunLine("/usr/bin/python3 check.py");
  EXPECT_EQ(result.err, "");
  // The escape and bell bytes arrive as the visible characters code page 437 shows for them, so
  // printing the name sends no control sequence to a terminal. The NaN reads as plain nan whatever
  // its sign.
  EXPECT_EQ(result.out,
            "°C ←]0;owned• cell at 20°C nan\ninf inf nan float64\n1992-06-01 10:00:00 "
            "datetime64[ns]\n");
}

TEST_F(DataToolCli, AReplayWithoutOutputsSaysWhatItDid) {
  work_.Write("RIG.CON", channels::ConstantsFileContent(channels::ChannelTable{}));
  // At 120 seconds a record the run clock is 120 at record 1, 3480 at record 29 and 3600 at record
  // 30, the figures expected below.
  ASSERT_EQ(Run("simulate R.DAT --records 30 --seed 4 --display-interval 120").status, 0);
  const struct {
    std::string line;
    std::string first;
  } cases[] = {
      {"veltrane-data replay R.DAT --constants RIG.CON",
       "R.DAT: 30 records replayed (1 to 30), run clock 120 to 3600 s\n"},
      {"veltrane-data replay - --constants RIG.CON --from 29 < R.DAT",
       "standard input: 2 records replayed (29 to 30), run clock 3480 to 3600 s\n"},
      {"veltrane-data replay R.DAT --constants RIG.CON --from 31", "R.DAT: 0 records replayed\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const RunResult result = RunLine(c.line);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out.substr(0, c.first.size()), c.first);
    // The rest after the first line is checked by its start and its unit alone, so the sums
    // themselves are not fixed here.
    const std::string second = result.out.substr(c.first.size());
    EXPECT_EQ(second.rfind("joules_in summed ", 0), 0U) << second;
    EXPECT_NE(second.find(" kJ\n"), std::string::npos) << second;
  }
}

// An archive a process a file under GNU parallel, as the veltrane-data guide shows it: the failing
// files (one gone, one cut short, which --strict refuses) are reported, the others are done, the
// exit status counts the failures.
TEST_F(DataToolCli, GnuParallelReplaysAnArchiveAndReportsTheFileThatFailed) {
  // Without parallel the test fails with a hint instead of being skipped.
  ASSERT_EQ(std::system("command -v parallel >/dev/null"), 0)
      << "GNU parallel is missing: scripts/install-deps.sh --test installs it";
  work_.Write("VTCONS.CON", channels::ConstantsFileContent(channels::ChannelTable{}));
  std::vector<std::string> singles;
  for (const std::string run : {"RUN1", "RUN2", "RUN3"}) {
    // The run's digit is its seed, so the three files differ.
    ASSERT_EQ(Run("simulate " + run + ".DAT --records 20 --seed " + run.substr(3)).status, 0);
    // Each run replayed alone first, as the text that the parallel replay must reproduce.
    singles.push_back(Run("replay " + run + ".DAT --constants VTCONS.CON --csv -").out);
  }
  // A link to nothing: the shell still lists it for *.DAT, but opening it fails.
  std::filesystem::create_symlink("MOVED.DAT", work_ / "RUN4.DAT");  // its file has gone
  // One whole record of 270 bytes and 20 bytes of a second.
  work_.Write("RUN5.DAT", work_.Read("RUN1.DAT").substr(0, 290));
  // HOME points into the capture directory so that parallel's own files go neither to the user's
  // home nor to the work directory. With -k the output follows the order of the arguments, without
  // which the two messages could change places. {.} is the file name without its extension.
  const RunResult result = RunLine(
      "HOME='" + capture_.Path().string() +
      "' parallel -k veltrane-data replay {} --constants VTCONS.CON --csv {.}.csv --strict ::: "
      "*.DAT");
  // parallel's status is the number of jobs that failed, here RUN4 and RUN5. It is not the tool's
  // usage status of 2.
  EXPECT_EQ(result.status, 2);
  EXPECT_EQ(result.err,
            "veltrane-data: RUN4.DAT: File not found\n"
            "veltrane-data: RUN5.DAT: 290 bytes is not a whole number of 270-byte records\n");
  EXPECT_EQ(work_.Read("RUN1.csv"), singles[0]);
  EXPECT_EQ(work_.Read("RUN2.csv"), singles[1]);
  EXPECT_EQ(work_.Read("RUN3.csv"), singles[2]);
  // Guards the comparisons above: if seeds made no difference, mixed-up outputs would pass them.
  EXPECT_NE(singles[0], singles[1]);
  // RUN4 and RUN5 have no CSV, as a replay that fails leaves none.
  EXPECT_EQ(work_.Listing(),
            (std::vector<std::string>{"RUN1.DAT", "RUN1.csv", "RUN2.DAT", "RUN2.csv", "RUN3.DAT",
                                      "RUN3.csv", "RUN4.DAT", "RUN5.DAT", "VTCONS.CON"}));
}

TEST_F(DataToolCli, TellsItsVersion) {
  const RunResult result = Run("--version");
  EXPECT_EQ(result.status, 0);
  // Only the beginning is compared, so a new version number needs no change here.
  EXPECT_EQ(result.out.rfind("veltrane-data ", 0), 0U) << result.out;
  EXPECT_EQ(result.err, "");
}

TEST_F(DataToolCli, SimulateAndReplayFailuresGiveOneLineExit1AndNoOutputFile) {
  work_.Write("RIG.CON", channels::ConstantsFileContent(channels::ChannelTable{}));
  // The first case asks for three outputs at once and must leave none of them. The second gives a
  // file that exists as data, so that the constants are the missing part. In the last, records are
  // one minute apart by default: 40,000,000 of them make 2,400,000,000 seconds, more than
  // 2147483647.
  const struct {
    std::string arguments;
    std::string err;
  } cases[] = {
      {"replay NONE.DAT --constants RIG.CON --csv out.csv --png out.png --screen-text",
       "veltrane-data: NONE.DAT: File not found\n"},
      {"replay RIG.CON --constants NONE.CON --csv out.csv",
       "veltrane-data: NONE.CON: File not found\n"},
      {"simulate OUT.DAT --records 5 --constants NONE.CON",
       "veltrane-data: NONE.CON: File not found\n"},
      {"simulate OUT.DAT --records 40000000",
       "veltrane-data: OUT.DAT: the run clock would pass 2147483647 seconds\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments);
    const RunResult result = Run(c.arguments);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, c.err);
    EXPECT_EQ(result.out, "");
    // OUT.DAT must be missing too, even where simulate itself was refused.
    EXPECT_EQ(work_.Listing(), (std::vector<std::string>{"RIG.CON"}));
  }
}

// The units beside the constants file head the columns with --units; a bad limits file fails the
// replay with its line and leaves no output.
TEST_F(DataToolCli, ReplayHeadsTheChannelColumnsWithTheirUnits) {
  channels::ChannelTable table;
  table[13].ShortSymbolName = "TCELL";
  work_.Write("rig.con", channels::ConstantsFileContent(table));
  // Channel 5 has a unit and no limits, and 80 is the channel at the end of the row. Channel 14 is
  // left out, so its heading stays bare in the cases below.
  work_.Write("rig.lim", "channel,unit,low,high\n5,K,,\n13,K,1,2\n80,W,,\n");
  ASSERT_EQ(Run("simulate R.DAT --records 3 --seed 4").status, 0);
  const struct {
    std::string options;
    std::string header;
  } cases[] = {
      {"--units --names", "ch5[K],ch13:TCELL[K],ch14,joules_in,joules_out,ch80[W]"},
      {"--units", "ch5[K],ch13[K],ch14,joules_in,joules_out,ch80[W]"},
      {"--names", "ch5,ch13:TCELL,ch14,joules_in,joules_out,ch80"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.options);
    const RunResult result =
        Run("replay R.DAT --constants rig.con --channels 5,13-14 --csv - " + c.options);
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out.substr(0, result.out.find("\r\n")),
              "record,timestamp,date,time,elapsed_seconds,gas," + c.header);
  }
  // The same file again, now with a low limit above the high one on its second line.
  work_.Write("rig.lim", "channel,unit,low,high\n13,K,2,1\n");
  const RunResult refused = Run("replay R.DAT --constants rig.con --csv r.csv --units");
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.err.find("rig.lim:2: the low limit is above the high limit"), std::string::npos)
      << refused.err;
  // r.csv is not there: the limits were refused before the output was put in place.
  EXPECT_EQ(work_.Listing(), (std::vector<std::string>{"R.DAT", "rig.con", "rig.lim"}));
}

TEST_F(DataToolCli, SimulateThenReplayWritesEveryOutput) {
  work_.Write("RIG.CON", channels::ConstantsFileContent(channels::ChannelTable{}));
  ASSERT_EQ(Run("simulate R.DAT --records 30 --seed 4 --display-interval 120").status, 0);
  EXPECT_EQ(work_.Read("R.DAT").size(), 30 * records::kDataRecordLength);
  // 50 records are asked for from 11 on, but the file ends at 30. That leaves 20 rows, which with
  // the header make the 21 lines counted below.
  const RunResult result =
      Run("replay R.DAT --constants RIG.CON --csv r.csv --png r.png --screen-text --from 11 "
          "--count 50 --display-interval 120");
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.err, "");  // no progress bar off a terminal
  EXPECT_EQ(std::count(result.out.begin(), result.out.end(), '\n'), 43);
  // The screen shows the last record's run clock, 30 times 120 seconds.
  EXPECT_NE(result.out.find("Time      =    3600"), std::string::npos) << result.out;
  const std::string csv = work_.Read("r.csv");
  EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 21);
  // Record 1 is at 08:00 with the clock at 120, so record 11 is ten intervals on: 08:20 and 1320
  // seconds. The 48 characters are exactly this beginning of the row.
  EXPECT_EQ(csv.substr(csv.find("\r\n") + 2, 48),
            "11,1992-06-01T08:20:00,06-01-1992,08:20:00,1320,");
  // The eight bytes with which a PNG file begins.
  EXPECT_EQ(work_.Read("r.png").substr(0, 8), "\x89PNG\r\n\x1A\n");
  EXPECT_EQ(work_.Listing(), (std::vector<std::string>{"R.DAT", "RIG.CON", "r.csv", "r.png"}));
}

TEST_F(DataToolCli, PlotWritesTheFormatItsNameOrFormatOptionSays) {
  work_.Write("RIG.CON", channels::ConstantsFileContent(channels::ChannelTable{}));
  ASSERT_EQ(Run("simulate R.DAT --records 30").status, 0);
  // An extension in capitals counts as well, and a name that tells no format gets it from
  // --format. The first bytes show which format was really written.
  const struct {
    std::string options;
    std::string file;
    std::string starts;
  } cases[] = {
      {"-o p.svg", "p.svg", "<?xml"},
      {"-o p.PNG --balance --size 600x500", "p.PNG", "\x89PNG"},
      {"--output p.pdf --overlay --elapsed", "p.pdf", "%PDF-"},
      {"-o plot.out --format svg", "plot.out", "<?xml"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.options);
    const RunResult result = Run("plot R.DAT --constants RIG.CON --channels 13,64 " + c.options);
    EXPECT_EQ(result.status, 0) << result.err;
    // A plot that succeeds says nothing on either stream.
    EXPECT_EQ(result.out + result.err, "");
    EXPECT_EQ(work_.Read(c.file).substr(0, c.starts.size()), c.starts);
  }
}

TEST_F(DataToolCli, AnUnknownCommandIsNamedWithTheCommandsThereAre) {
  const RunResult result = Run("bogus R.DAT");
  EXPECT_EQ(result.status, 2);
  // The 56 characters end inside the first command's name. With the check below, the beginning and
  // end of the list are fixed and the commands between them are not.
  EXPECT_EQ(result.err.substr(0, 56), "veltrane-data: no command \"bogus\"; the commands are alar");
  EXPECT_NE(result.err.find(", stats (try --help)\n"), std::string::npos) << result.err;
}

// Each selection leaves nothing of the five records, and says why; the command still succeeds.
TEST_F(DataToolCli, ASelectionOfNothingSaysSo) {
  ASSERT_EQ(Run("simulate R.DAT --records 5").status, 0);
  const struct {
    std::string arguments;
    std::string why;
  } cases[] = {
      {"dump R.DAT --from 9", "--from 9 is past the last record (5)"},
      {"dump - --from 6 <R.DAT", "--from 6 is past the last record (5)"},
      {"dump R.DAT --since 1992-06-01T09:00 --until 1992-06-01T08:00", "--since is after --until"},
      {"dump R.DAT --since 1992-06-02",
       "no record of the range is dated within --since and --until"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments);
    // Run through a shell line because one case redirects its input.
    const RunResult result = RunLine("veltrane-data " + c.arguments);
    EXPECT_EQ(result.status, 0);
    // A lone dash among the arguments means the data came from standard input, and the message
    // then names that instead of a file.
    const std::string name =
        c.arguments.find(" - ") != std::string::npos ? "standard input" : "R.DAT";
    EXPECT_EQ(result.err,
              "veltrane-data: warning: " + name + ": no record was selected: " + c.why + "\n");
  }
  // Asking for no records is granted without a warning.
  EXPECT_EQ(Run("dump R.DAT --count 0").err, "");
}

TEST_F(DataToolCli, ChannelsByTheirCsvHeadingAndRunsStartingWhenAsked) {
  // The start is given year first, while the records hold month-day-year. Records are a minute
  // apart, so the third is at 08:02.
  ASSERT_EQ(Run("simulate R.DAT --records 3 --start 2027-01-04T08:00").status, 0);
  const RunResult dumped = Run("dump R.DAT");
  EXPECT_NE(dumped.out.find("\r\n1,01-04-2027,08:00:00,"), std::string::npos) << dumped.out;
  EXPECT_NE(dumped.out.find("\r\n3,01-04-2027,08:02:00,"), std::string::npos) << dumped.out;
  work_.Write("RIG.CON", channels::ConstantsFileContent(channels::ChannelTable{}));
  // The prefix may be in either case, on both ends of a range or left out. The columns keep the
  // order asked for, with 13 before 0.
  const RunResult replayed =
      Run("replay R.DAT --constants RIG.CON --csv - --channels ch13,CH0-ch2,64");
  EXPECT_EQ(replayed.status, 0) << replayed.err;
  EXPECT_EQ(replayed.out.substr(0, replayed.out.find("\r\n")),
            "record,timestamp,date,time,elapsed_seconds,gas,ch13,ch0,ch1,ch2,ch64,joules_in,"
            "joules_out,ch80");
}

}  // namespace
}  // namespace veltrane::app
