// SPDX-License-Identifier: MIT
// The batch replay and the program's own replay of the same file compute the same values.
#include <gtest/gtest.h>

#include <cstddef>
#include <sstream>
#include <string>
#include <vector>

#include "app/data_tool/replay_command.h"
#include "frontend_keys.h"
#include "platform/format/number_text.h"
#include "program_fixture.h"
#include "records/data_record.h"
#include "simulate/simulate.h"
#include "support/string_output.h"
#include "support/text_lines.h"

namespace veltrane::testing {
namespace {

// Replays one simulated data file twice, through the program driven by keys and through the batch
// command, and compares what they end with. The first test compares the channel values and joule
// sums of the last record, the second the text of the final run display. Both sides must read the
// same data and constants files, use the same display interval and stop after the same record, or
// the comparison means nothing. The batch's printed output is dropped where just its CSV file
// matters.
class NullOutput final : public batch::CommandOutput {
 public:
  void Write(std::string_view) override {}
  void Finish() override {}
};

using BatchReplay = ProgramTest;

TEST_F(BatchReplay, AgreesWithTheProgramsOwnReplay) {
  // Overwrites a constants file that may already be there, so both replays and the simulator use
  // this one.
  std::filesystem::copy_file(std::filesystem::path(VELTRANE_EXAMPLES) / "VTCONS.CON",
                             dir / "VTCONS.CON", std::filesystem::copy_options::overwrite_existing);
  // Twelve records are more than the seven compared, so neither side stops because the file ends.
  simulate::SimulateDataFile(
      {(dir / "920601.dat").string(), 12, 3, (dir / "VTCONS.CON").string(), 60});

  constexpr int kRecords = 7;
  Operator().SetIdleLimit(0);
  PastWelcome();
  Choose('r', 's');
  // At one record every 60 seconds, 425 seconds cover seven records and end well before the eighth
  // at 480; Escape then stops the replay.
  Operator().Advance(kRecords * 60 + 5).Key(keys::Escape());
  EXPECT_FALSE(Run());
  // The number stands one past the last record replayed. Checked first, since values from
  // different records could not agree.
  ASSERT_EQ(program->settings.RecordNumber, kRecords + 1);

  app::ReplayOptions options;
  options.data_file = (dir / "920601.dat").string();
  options.constants_file = (dir / "VTCONS.CON").string();
  options.csv_file = (dir / "out.csv").string();
  // Stops the batch after the record at which the program was stopped.
  options.count = kRecords;
  NullOutput screen_text;
  app::ReplayDataFile(options, screen_text);

  const std::vector<std::string> row = LastCsvRow(dir.Read("out.csv"));
  // record, timestamp, date, time, elapsed_seconds, gas, ch0..ch71, joules_in, joules_out, ch80
  ASSERT_EQ(row.size(), 6U + 72U + 3U);
  EXPECT_EQ(row[0], std::to_string(kRecords));
  EXPECT_EQ(row[4], std::to_string(program->settings.ElapsedSeconds));
  for (int channel = 0; channel < 72; ++channel) {
    // Both values go through the same formatter and are compared as text, with no tolerance.
    // Channel 5, for example, is in column 11.
    EXPECT_EQ(row[6U + static_cast<std::size_t>(channel)],
              format::ShortestText(program->channels.history.At(channel, 0)))
        << "channel " << channel;
  }
  EXPECT_EQ(row[78], format::ShortestText(program->scan.JoulesIn));
  EXPECT_EQ(row[79], format::ShortestText(program->scan.JoulesOut));
  // This channel is read from the table's current reading, not from the history like the 72 above.
  EXPECT_EQ(row[80], format::ShortestText(program->channels.table[80].CurrentReading));
}

// Files replayed at a 30-second display interval, their records 30 seconds apart from `first_clock`
// on: half of them off the 60-second plot grid, and the run clock negative in some.
struct ClockCase {
  const char* name;
  std::int32_t first_clock;
};

// GoogleTest finds this by its argument's type and prints the clock, not raw bytes, when a case
// fails.
void PrintTo(const ClockCase& test, std::ostream* out) { *out << test.first_clock; }

class BatchReplayClock : public ProgramTest, public ::testing::WithParamInterface<ClockCase> {
 protected:
  static constexpr int kRecords = 7;

  // The simulator is used for valid records; then the run clock in each is replaced and the record
  // encoded again, which leaves its other fields as they were. Records have a fixed length, so
  // record n starts at n times that length.
  void WriteDataFile() {
    simulate::SimulateDataFile(
        {(dir / "SIM.DAT").string(), kRecords, 3, (dir / "VTCONS.CON").string(), 30});
    std::string bytes = dir.Read("SIM.DAT");
    for (int n = 0; n < kRecords; ++n) {
      const auto at = static_cast<std::size_t>(n) * records::kDataRecordLength;
      records::DataRecordBytes one{};
      std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(at), one.size(), one.begin());
      records::DataRecord record = records::DecodeDataRecord(one);
      // From -300 the seven clocks run up to -120, a multiple of 60; from -390 they end at -210
      // and from 30 at 210, which are not.
      record.ElapsedSeconds = GetParam().first_clock + 30 * n;
      one = records::EncodeDataRecord(record);
      std::copy(one.begin(), one.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
    }
    dir.Write("920601.dat", bytes);
  }
};

// The run display's text without the summary's date line: the program shows its own clock there,
// the batch the record's date and time.
std::string WithoutDateLine(const std::string& text) {
  std::stringstream lines(text);
  std::string kept;
  for (std::string line; std::getline(lines, line);) {
    // Each kept line gets a line end, so a missing one at the end of either text makes no
    // difference.
    if (line.rfind("06-01-1992 ", 0) != 0) kept += line + "\n";
  }
  return kept;
}

TEST_P(BatchReplayClock, DrawsTheChartAfterTheSameRecordsAsTheProgram) {
  std::filesystem::copy_file(std::filesystem::path(VELTRANE_EXAMPLES) / "VTCONS.CON",
                             dir / "VTCONS.CON", std::filesystem::copy_options::overwrite_existing);
  WriteDataFile();

  Operator().SetIdleLimit(0);
  // The interval has to be set before the replay starts, and must match the batch's
  // display_interval below.
  PastWelcome().Choose('W', 'd').Answer("30");
  Choose('r', 's');
  // 215 seconds cover the seven records at 30 seconds each. The file holds no more, so no key is
  // needed to stop at a given one.
  Operator().Advance(kRecords * 30 + 5);
  EXPECT_FALSE(Run());
  ASSERT_EQ(program->settings.RecordNumber, kRecords + 1);

  app::ReplayOptions options;
  options.data_file = (dir / "920601.dat").string();
  options.constants_file = (dir / "VTCONS.CON").string();
  options.display_interval = 30;
  options.screen_text = true;
  StringOutput screen_text;
  app::ReplayDataFile(options, screen_text);

  // The summary's time line is part of the compared text, so a chart last drawn after a different
  // record shows up here.
  EXPECT_EQ(WithoutDateLine(screen_text.text),
            WithoutDateLine(screen::ScreenText(machine->Screen())));
}

INSTANTIATE_TEST_SUITE_P(Clocks, BatchReplayClock,
                         ::testing::Values(ClockCase{"LastRecordOffThePlotGrid", 30},
                                           ClockCase{"NegativeLastRecordOnThePlotGrid", -300},
                                           ClockCase{"NegativeLastRecordOffThePlotGrid", -390}),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace veltrane::testing
