// SPDX-License-Identifier: MIT
// The run log's rows, its name beside the data file, and its file that only grows.
#include "recording/run_log.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <vector>

#include "platform/runtime/runtime_error.h"
#include "recording/file_digest.h"
#include "recording/run_recording.h"
#include "support/temp_directory.h"

namespace veltrane::recording {
namespace {

using testing::TempDirectory;

// Checks the text of log rows, then the file that collects them, then a recording that writes
// records and log rows side by side, and last the digest of a file. Event builds the structured
// input for the formatter, while Row spells out the text expected on disk; both fix the time stamp
// and 60 elapsed seconds, so rows differ only in record number, event and detail. The
// failing-write case changes two process-wide settings, the file size limit and the SIGXFSZ
// action, and puts both back.
constexpr std::string_view kHeaderRow = "timestamp,record,elapsed_seconds,event,detail\r\n";

RunLogEvent Event(std::string name, Detail detail, std::int64_t record = 1) {
  return {"1992-06-01T08:00:00+00:00", record, 60, std::move(name), std::move(detail)};
}

TEST(RunLogFormat, DetailValuesReadBackWhateverTheyHold) {
  const std::vector<std::string> values = {
      "", "plain", "a;b", "100%", "x=y", "line\r\nend", "tab\there", "comma, \"quoted\"", "µK ±"};
  for (const std::string& value : values) {
    const std::vector<DetailField> fields = {{"text", value}, {"n2", "1"}};
    const std::string text = DetailText(fields);
    // The one semicolon left is the separator between the two fields; a semicolon inside a value,
    // as in "a;b", has to be escaped or the text would split in the wrong place.
    EXPECT_EQ(std::count(text.begin(), text.end(), ';'), 1) << text;
    EXPECT_EQ(text.find_first_of("\r\n\t"), std::string::npos) << text;
    EXPECT_EQ(ParseDetail(text), fields) << text;
  }
}

TEST(RunLogFormat, RefusesDetailThatIsNotKeyValuePairs) {
  // In order: no equals sign, a capital in the key, an empty field between semicolons, an escape
  // with one digit, an escape that is not hexadecimal, and an empty key.
  for (const std::string_view text : {"novalue", "Upper=1", "a=1;;b=2", "a=%4", "a=%G0", "=1"})
    EXPECT_FALSE(ParseDetail(text)) << text;
  // Empty text is valid and gives an empty list, which differs from a failed parse.
  EXPECT_EQ(ParseDetail(""), std::vector<DetailField>{});
}

TEST(RunLogFormat, RowsAreCsvWithNumbersInTheirShortestText) {
  Detail detail;
  detail.Add("name", "hilo").Add("power_part", 1.0F).Add("v72", 4.6875F).Add("records", 12);
  EXPECT_EQ(RunLogRow(Event("programme", detail, 13)),
            "1992-06-01T08:00:00+00:00,13,60,programme,name=hilo;power_part=1;v72=4.6875;"
            "records=12\r\n");
  // The comma and quotes in the detail force CSV quoting: the whole field is wrapped and each
  // inner quote doubled. The row above has neither and stays bare.
  EXPECT_EQ(RunLogRow(Event("comment", Detail().Add("text", "cold, then \"warm\""))),
            "1992-06-01T08:00:00+00:00,1,60,comment,\"text=cold, then \"\"warm\"\"\"\r\n");
  EXPECT_TRUE(RunLogRow(Event("refrig-power", Detail().Add("new", 2.0065F)))
                  .ends_with(",refrig-power,new=2.0065\r\n"))
      << "a single in its own shortest text, not its double's";
}

TEST(RunLogName, TheDataFilesNameWithLogForItsExtension) {
  // An extension wholly in lower case gives a lower-case one, while mixed case gives LOG. A dot in
  // a directory name, as in DATA.D, does not start an extension. Data already named LOG gets RLG,
  // since otherwise data and log would be the same file.
  const std::pair<std::string_view, std::string_view> names[] = {
      {"A:RUN7.DAT", "A:RUN7.LOG"},
      {"920601.dat", "920601.log"},
      {"Run.Dat", "Run.LOG"},
      {"B:\\DATA.D\\RUN", "B:\\DATA.D\\RUN.LOG"},
      {"RUN7.LOG", "RUN7.RLG"},
      {"run7.log", "run7.rlg"},
      {"B:DATA.1\\R.DAT", "B:DATA.1\\R.LOG"}};
  for (const auto& [data, log] : names) EXPECT_EQ(RunLogName(data), log) << data;
}

TEST(RunLogFile, ANewLogGetsTheHeaderAnOldOneOnlyItsNextRows) {
  TempDirectory dir;
  {
    RunLogFile log(dir / "RUN.LOG", "RUN.LOG");
    log.Append(Event("comment", Detail().Add("text", "first")));
    log.Sync();
  }
  // The temporary opens the log, adds one row and closes it within this statement. The block above
  // had to end first, because an open log refuses a second opening.
  RunLogFile(dir / "RUN.LOG", "RUN.LOG").Append(Event("comment", Detail().Add("text", "again")));
  EXPECT_EQ(dir.Read("RUN.LOG"), std::string(kHeaderRow) +
                                     "1992-06-01T08:00:00+00:00,1,60,comment,text=first\r\n"
                                     "1992-06-01T08:00:00+00:00,1,60,comment,text=again\r\n");
}

TEST(RunLogFile, ARowCutShortStaysAndTheNextStandsOnItsOwn) {
  TempDirectory dir;
  // The last row stops in the middle of its elapsed seconds, without a line end. The fragment is
  // kept and only given its line end, so the new row does not run on from it.
  dir.Write("RUN.LOG", std::string(kHeaderRow) + "1992-06-01T08:00:00+00:00,1,6");
  RunLogFile(dir / "RUN.LOG", "RUN.LOG").Append(Event("behind", Detail()));
  EXPECT_EQ(dir.Read("RUN.LOG"), std::string(kHeaderRow) +
                                     "1992-06-01T08:00:00+00:00,1,6\r\n"
                                     "1992-06-01T08:00:00+00:00,1,60,behind,\r\n");
  std::filesystem::create_directory(dir / "DIR.LOG");
  EXPECT_THROW(RunLogFile(dir / "DIR.LOG", "DIR.LOG"), runtime::RuntimeError);
}

constexpr std::string_view kStamp = "1992-06-01T08:00:00+00:00";

// Joins the detail as it is, without CSV quoting, so it suits only details free of commas, quotes
// and line breaks.
std::string Row(std::int64_t record, std::string_view event, std::string_view detail) {
  return std::string(kStamp) + "," + std::to_string(record) + ",60," + std::string(event) + "," +
         std::string(detail) + "\r\n";
}

// Each opening is a session: it starts at the record it will write first and ends saying how.
TEST(RunRecording, EachOpeningIsASessionFromTheRecordItResumesAt) {
  TempDirectory dir;
  const EventTime when{std::string(kStamp), 60};
  RunRecording recording;
  // The second pass reopens the same files with the same object. Two records are there by then, so
  // its session starts at record 3.
  for (const std::string_view how : {"end-run", "change-disk"}) {
    recording.Open(dir / "RUN.DAT", "RUN.DAT", 10, 0.0, dir / "RUN.LOG", when,
                   Detail().Add("version", "1.0"));
    recording.Append(std::vector<std::uint8_t>(10, 'a'), 1.0, 60, when);
    // One record is written at this point, yet the row carries number 2: events are numbered by
    // the record to be written next.
    recording.Log(when, run_event::kComment, Detail().Add("text", "warm"));
    recording.Append(std::vector<std::uint8_t>(10, 'b'), 2.0, 60, when);
    // The records value in the closing row counts the whole data file, so the second session
    // reports 4 although it wrote 2.
    recording.Close(when, how);
  }
  EXPECT_EQ(dir.Read("RUN.LOG"),
            std::string(kHeaderRow) + Row(1, "session-start", "version=1.0;first_record=1") +
                Row(2, "comment", "text=warm") + Row(3, "session-end", "how=end-run;records=2") +
                Row(3, "session-start", "version=1.0;first_record=3") +
                Row(4, "comment", "text=warm") +
                Row(5, "session-end", "how=change-disk;records=4"));
}

// A log row that finds no room stops the recording at the next record, as a record would.
TEST(RunRecording, ALogWriteThatFailsStopsTheRecordingAtTheNextRecord) {
  TempDirectory dir;
  const EventTime when{std::string(kStamp), 60};
  RunRecording recording;
  recording.Open(dir / "RUN.DAT", "RUN.DAT", 10, 0.0, dir / "RUN.LOG", when, {});
  recording.Append(std::vector<std::uint8_t>(10, 'a'), 1.0, 60, when);
  recording.Log(when, run_event::kComment, Detail().Add("text", "kept"));
  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  // The signal's default action would end the test program; ignored, the write fails with an error
  // instead.
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit limit = saved;
  // Twenty bytes beyond the present log cannot hold the next row. The data file is far shorter
  // than this limit, so the second record would fit, and the error Append throws must stem from
  // the log.
  limit.rlim_cur = dir.Read("RUN.LOG").size() + 20;
  setrlimit(RLIMIT_FSIZE, &limit);
  // Log itself does not throw when the write fails; the failure is held until the next Append
  // reports it.
  recording.Log(when, run_event::kComment, Detail().Add("text", std::string(100, 'x')));
  recording.Log(when, run_event::kComment, Detail().Add("text", "not after a lost row"));
  try {
    recording.Append(std::vector<std::uint8_t>(10, 'b'), 2.0, 60, when);
    ADD_FAILURE() << "recorded after a lost event";
  } catch (const runtime::RuntimeError& error) {
    EXPECT_EQ(error.Code(), runtime::ErrorCode::DiskFull);
    EXPECT_NE(std::string(error.what()).find("recording stopped; the 1 records"), std::string::npos)
        << error.what();
  }
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, SIG_DFL);
  EXPECT_FALSE(recording.IsOpen());
  EXPECT_EQ(dir.Read("RUN.DAT"), std::string(10, 'a'));
  // The partial row is gone, and no session-end row follows, since the recording closed on the
  // failure.
  EXPECT_EQ(dir.Read("RUN.LOG"), std::string(kHeaderRow) +
                                     Row(1, "session-start", "first_record=1") +
                                     Row(2, "comment", "text=kept"));
}

TEST(FileDigest, TheSha256OfTheFilesBytes) {
  TempDirectory dir;
  dir.Write("C.CON", "abc");
  EXPECT_EQ(Sha256OfFile(dir / "C.CON", "C.CON"),
            "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_THROW(Sha256OfFile(dir / "NONE.CON", "NONE.CON"), runtime::RuntimeError);
}

}  // namespace
}  // namespace veltrane::recording
