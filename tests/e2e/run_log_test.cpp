// SPDX-License-Identifier: MIT
// The run log beside a recorded data file, through the whole program on the simulated board: the
// heat-step run's story row by row, sessions that resume a file, and the alarms of a run, which
// the operator hears once, sees in the alarm window and acknowledges, with the record count in
// view all along.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "frontend_keys.h"
#include "program_fixture.h"
#include "recording/run_log_format.h"
#include "tables/csv.h"

namespace veltrane::testing {
namespace {

struct LogRow {
  std::string timestamp;
  std::int64_t record = 0;
  double elapsed = 0;
  std::string event;
  std::map<std::string, std::string> detail;

  const std::string& operator[](const std::string& key) const {
    static const std::string none = "(none)";
    const auto found = detail.find(key);
    return found == detail.end() ? none : found->second;
  }
};

// The rows of a run log, read as the batch tool reads CSV; the header checked first.
std::vector<LogRow> LogRows(const std::string& content) {
  tables::CsvReader reader(content, "RUN.LOG");
  tables::CsvRecord record;
  EXPECT_TRUE(reader.Next(record));
  EXPECT_EQ(record.fields, (std::vector<std::string>{"timestamp", "record", "elapsed_seconds",
                                                     "event", "detail"}));
  std::vector<LogRow> rows;
  while (reader.Next(record)) {
    EXPECT_EQ(record.fields.size(), 5U) << "line " << record.line;
    if (record.fields.size() != 5U) continue;
    LogRow row{record.fields[0],
               std::stoll(record.fields[1]),
               std::stod(record.fields[2]),
               record.fields[3],
               {}};
    const auto detail = recording::ParseDetail(record.fields[4]);
    EXPECT_TRUE(detail) << record.fields[4];
    if (detail) {
      for (const recording::DetailField& field : *detail) row.detail[field.key] = field.value;
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

std::vector<std::string> Events(const std::vector<LogRow>& rows) {
  std::vector<std::string> events;
  events.reserve(rows.size());
  for (const LogRow& row : rows) {
    events.push_back(row.event == "programme" ? "programme " + row["state"] : row.event);
  }
  return events;
}

class RunLog : public ProgramTest {
 public:
  RunLog() {
    Operator().SetIdleLimit(0);
    program->recording.Enable();
    program->program_version = "9.9.9";
    std::filesystem::copy_file(std::filesystem::path(VELTRANE_EXAMPLES) / "VTCONS.CON",
                               dir / "VTCONS.CON",
                               std::filesystem::copy_options::overwrite_existing);
    PastWelcome();
    Choose('W', 'n').Answer("1");
  }
  RunLog& FloppyOn(const std::string& spec) {
    Choose('o', 'f').Answer(spec);
    return *this;
  }
  // `records` display steps of the run, then Escape.
  RunLog& Record(int records) {
    Operator().Advance(records * 60.0 + 5).Key(keys::Escape());
    return *this;
  }
  std::vector<LogRow> Log(const std::string& name) const { return LogRows(dir.Read(name)); }
};

// The operator's guide's heat-step recipe, at a balance time of five minutes: the log tells
// which file and constants, the programme and every step of power with the record it came
// before, the comment, and how the session ended.
TEST_F(RunLog, TheHeatStepRunsLogTellsItsStoryLineByLine) {
  Choose('W', 'c').Answer("300");
  Choose('j', 'h');
  FloppyOn("HEATSTEP");
  Choose('o', 'e');
  Operator().Type("HiLo heat steps\r");
  Choose('r', 'c');
  Record(12);
  Choose('r', 'e');
  EXPECT_FALSE(Run());
  ASSERT_EQ(dir.Read("HEATSTEP.DAT").size(), 12U * records::kDataRecordLength);
  const std::vector<LogRow> rows = Log("HEATSTEP.LOG");
  ASSERT_EQ(Events(rows), (std::vector<std::string>{"session-start", "comment", "programme level",
                                                    "programme level", "programme level",
                                                    "programme restored", "session-end"}));
  const LogRow& start = rows[0];
  EXPECT_EQ(start.timestamp, "1992-06-01T08:00:00+00:00");
  EXPECT_EQ(start.record, 1);
  EXPECT_EQ(start["version"], "9.9.9");
  EXPECT_EQ(start["board"], "sim");
  EXPECT_EQ(start["data_file"], "HEATSTEP.DAT");
  EXPECT_EQ(start["constants"], "VTCONS.CON");
  EXPECT_EQ(start["constants_sha256"].size(), 64U);
  EXPECT_EQ(start["samples_to_average"], "1");
  EXPECT_EQ(start["display_interval"], "60");
  EXPECT_EQ(start["disk_write_interval"], "60");
  EXPECT_EQ(start["refrig_pwr"], "2.0065");
  EXPECT_EQ(start["programme"], "hilo");
  EXPECT_EQ(start["balance_time"], "300");
  EXPECT_EQ(start["first_record"], "1");
  EXPECT_EQ(rows[1]["text"], "HiLo heat steps");

  // HiLo takes over as the run starts, before record 1 (60 s); low at 300 s, before record 5
  // (taken at 300 s); high again at 600 s, before record 10.
  const struct {
    std::int64_t record;
    double elapsed;
    const char* level;
    double part;
  } steps[] = {{1, 0, "high", 1.5}, {5, 300, "low", 0.5}, {10, 600, "high", 1.5}};
  for (std::size_t i = 0; i < std::size(steps); ++i) {
    const LogRow& row = rows[2 + i];
    EXPECT_EQ(row.record, steps[i].record) << i;
    EXPECT_EQ(row.elapsed, steps[i].elapsed) << i;
    EXPECT_EQ(row["name"], "hilo");
    EXPECT_EQ(row["level"], steps[i].level) << i;
    EXPECT_EQ(std::stod(row["power_part"]), steps[i].part) << i;
    EXPECT_NEAR(std::stod(row["v72"]), 4.0 * std::sqrt(steps[i].part), 1e-5) << i;
    EXPECT_NEAR(std::stod(row["v75"]), 2.5 * std::sqrt(steps[i].part), 1e-5) << i;
  }
  EXPECT_EQ(rows[5]["v72"], "4") << "End Run loads the set voltages again";
  const LogRow& end = rows.back();
  EXPECT_EQ(end["how"], "end-run");
  EXPECT_EQ(end["records"], "12");
  EXPECT_EQ(end.record, 13);
}

// A file recorded into before gains its log from the next session, which starts at the record
// it resumes at; Change DisK ends one file's session and starts the next file's.
TEST_F(RunLog, SessionsResumeAFileAndChangeDiskEndsOneAndStartsTheNext) {
  dir.Write("RUN1.DAT", std::string(3 * records::kDataRecordLength, '\x01'));
  FloppyOn("RUN1");
  Choose('r', 'c');
  Record(2);
  Choose('j', 'a').Answer("2.1");
  Choose('j', 'j');
  Choose('r', 'd').Answer("RUN2").Answer("Y");
  Operator().Key(keys::Enter());
  Choose('r', 'c');
  Record(1);
  Choose('r', 'x');
  EXPECT_TRUE(Run());
  const std::vector<LogRow> first = Log("RUN1.LOG");
  ASSERT_EQ(Events(first), (std::vector<std::string>{"session-start", "refrig-power",
                                                     "joule-sum-reset", "session-end"}));
  EXPECT_EQ(first[0]["first_record"], "4");
  EXPECT_EQ(first[0].record, 4);
  EXPECT_EQ(first[1]["old"], "2.0065");
  EXPECT_EQ(first[1]["new"], "2.1");
  EXPECT_EQ(first[1].record, 6);
  EXPECT_EQ(first[3]["how"], "change-disk");
  EXPECT_EQ(first[3]["records"], "5");
  const std::vector<LogRow> second = Log("RUN2.LOG");
  ASSERT_EQ(Events(second), (std::vector<std::string>{"session-start", "session-end"}));
  EXPECT_EQ(second[0]["data_file"], "A:RUN2.DAT");
  EXPECT_EQ(second[0]["refrig_pwr"], "2.1");
  EXPECT_EQ(second[1]["how"], "exit");
  EXPECT_GE(second[1].elapsed, 180) << "the run clock goes on";
}

// Floppy On/Off and Continue record the rig as it stands, with nothing in the output converters:
// the notice says so and names what loads them; Start Run loads them and says nothing of it.
TEST_F(RunLog, ARecordingOfAColdRigNamesTheCommandThatLoadsTheOutputs) {
  FloppyOn("COLD");
  Choose('r', 'c');
  Record(1);
  Choose('r', 'e');
  Choose('r', 's');
  Record(1);
  EXPECT_FALSE(Run());
  const std::vector<std::string>& notices = Operator().Notices();
  const auto cold = std::count_if(notices.begin(), notices.end(), [](const std::string& notice) {
    return notice.find("with every output at 0 V") != std::string::npos;
  });
  EXPECT_EQ(cold, 1);
  EXPECT_NE(std::find(notices.begin(), notices.end(),
                      "recording COLD.DAT with every output at 0 V: the heaters are off (Start "
                      "Run or SetDAC/AllDACLoad loads the set voltages)"),
            notices.end());
}

// A dialog left open stops the ticks; the run clock then lags the clock, and the records' dates
// run ahead of it: the log says so once the recording goes on.
TEST_F(RunLog, ARunClockFallenBehindTheClockIsLogged) {
  FloppyOn("LATE");
  Choose('r', 'c');
  Record(2);
  Choose('w', 'd');
  Operator().Advance(600).Key(keys::Escape());
  Choose('r', 'c');
  Record(2);
  EXPECT_FALSE(Run());
  const std::vector<LogRow> rows = Log("LATE.LOG");
  const auto behind = std::find_if(rows.begin(), rows.end(),
                                   [](const LogRow& row) { return row.event == "behind"; });
  ASSERT_NE(behind, rows.end()) << dir.Read("LATE.LOG");
  EXPECT_EQ(behind->record, 3);
  EXPECT_NEAR(std::stod((*behind)["late_seconds"]), 600, 20);
  EXPECT_EQ((*behind)["interval"], "60");
  EXPECT_EQ(std::count_if(rows.begin(), rows.end(),
                          [](const LogRow& row) { return row.event == "behind"; }),
            1)
      << "told once for the one lag";
}

class RunLogWithAlarms : public RunLog {
 public:
  // The sample rig's cell sits near 1.6 K: above a high limit of 1 from the first record on.
  RunLogWithAlarms() { dir.Write("VTCONS.LIM", "channel,unit,low,high\n13,K,,1\n"); }
  // Three records with the cell in alarm, then back to the menu.
  void RecordTheAlarm() {
    FloppyOn("ALARM");
    Choose('r', 'c');
    Record(3);
  }
};

// A second program in a directory of its own, to show the screen without the alarm window.
class Rig final : public RunLogWithAlarms {
  void TestBody() override {}
};

// The cell's alarm sounds once, is logged, and stays named behind the record count whatever else
// is said until it is acknowledged.
TEST_F(RunLogWithAlarms, AnAlarmRingsOnceIsLoggedAndStaysInViewBehindTheRecordCount) {
  FloppyOn("ALARM");
  Choose('r', 'c');
  Operator().Advance(3 * 60 + 5);
  EXPECT_FALSE(Run());
  const std::string& line = Operator().LineText();
  EXPECT_EQ(
      line.rfind("recording ALARM.DAT  3 records written, 3 synced  ALARM ch13 TCELL (F2)  ALARM "
                 "ch13 TCELL = ",
                 0),
      0U)
      << line;
  const auto& tones = Operator().Tones();
  EXPECT_EQ(std::count_if(tones.begin(), tones.end(),
                          [](const frontend::headless::ToneRecord& tone) {
                            return tone.frequency_hz == 880;
                          }),
            1)
      << "once for the alarm, not at every record";
  const std::vector<LogRow> rows = Log("ALARM.LOG");
  const auto alarm = std::find_if(rows.begin(), rows.end(),
                                  [](const LogRow& row) { return row.event == "alarm"; });
  ASSERT_NE(alarm, rows.end());
  EXPECT_EQ(alarm->record, 2) << "raised by record 1, logged before record 2";
  EXPECT_EQ((*alarm)["channel"], "13");
  EXPECT_EQ((*alarm)["name"], "TCELL");
  EXPECT_EQ((*alarm)["unit"], "K");
  EXPECT_EQ((*alarm)["limit"], "high");
  EXPECT_EQ((*alarm)["crossed"], "1");
  EXPECT_GT(std::stod((*alarm)["value"]), 1.0);
}

// In the alarm window: the channel in alarm now and the session's alarm with its time.
TEST_F(RunLogWithAlarms, TheAlarmWindowListsTheAlarmsNowAndOfTheSession) {
  RecordTheAlarm();
  Operator().Key(frontend::Event::Extended(frontend::scan::kF2));
  EXPECT_FALSE(Run());
  const std::string shown = ScreenText();
  for (const char* line : {"In alarm now:", "ch13 TCELL = ", "since 08:01:00",
                           "This session's alarms, newest first (Enter acknowledges):",
                           "08:01:00  ch13 TCELL = ", "(high 1)  in alarm"}) {
    EXPECT_NE(shown.find(line), std::string::npos) << line << "\n" << shown;
  }
}

// Enter acknowledges the alarm: the notice line no longer names it; Escape leaves the screen as
// it was; at exit the session's alarms are among the notices printed after the program.
TEST_F(RunLogWithAlarms, EnterAcknowledgesAndEscapeLeavesTheScreenAsItWas) {
  std::string without_window;
  {
    Rig rig;
    rig.RecordTheAlarm();
    EXPECT_FALSE(rig.Run());
    without_window = rig.ScreenText();
  }
  RecordTheAlarm();
  Operator()
      .Key(frontend::Event::Extended(frontend::scan::kF2))
      .Key(keys::Enter())
      .Key(keys::Escape());
  EXPECT_FALSE(Run());
  EXPECT_EQ(ScreenText(), without_window);
  EXPECT_EQ(Operator().StatusText().find("ALARM"), std::string::npos) << Operator().StatusText();
  ASSERT_FALSE(program->alarm_history.NewestFirst().empty());
  EXPECT_TRUE(program->alarm_history.NewestFirst().front().acknowledged);
}

TEST_F(RunLogWithAlarms, TheSessionsAlarmsAreAmongTheNoticesAtExit) {
  RecordTheAlarm();
  Choose('r', 'x');
  EXPECT_TRUE(Run());
  const std::vector<std::string>& notices = Operator().Notices();
  const auto told = std::find_if(notices.begin(), notices.end(), [](const std::string& notice) {
    return notice.rfind("alarm 06-01-1992 08:01:00 ch13 TCELL = ", 0) == 0;
  });
  ASSERT_NE(told, notices.end());
  EXPECT_NE(told->find("(high 1), still in alarm"), std::string::npos) << *told;
}

}  // namespace
}  // namespace veltrane::testing
