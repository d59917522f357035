// SPDX-License-Identifier: MIT
// The batch replay: its CSV is the program's own computation record by record, its columns follow
// --channels and --names, its range stops at the end of the file, its screen text is the run
// display after the last record, and a failure leaves no output.
#include "batch/replay.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <limits>
#include <numeric>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "app/data_tool/channel_list.h"
#include "app/data_tool/replay_command.h"
#include "channels/constants_file.h"
#include "platform/format/number_text.h"
#include "platform/runtime/runtime_error.h"
#include "records/record_timestamp.h"
#include "records/scan_computations.h"
#include "records/unpack_data_record.h"
#include "simulate/simulate.h"
#include "support/data_records.h"
#include "support/string_output.h"
#include "support/temp_directory.h"
#include "tables/csv.h"
#include "tables/replay_csv.h"

namespace veltrane::batch {
namespace {

using channels::ChannelTable;
using records::DataRecord;

// More than one block of the stream's reads.
constexpr std::int64_t kRecords = 300;

// The converter inputs get a scale factor of 10, so a count of 16384 reads 16384 / 32768 x 10 = 5.
// The tests use this table both for the constants file and for the expected values, so a change
// here moves both sides together.
ChannelTable RigTable() {
  ChannelTable table;
  for (int channel = 0; channel < channels::kConverterInputCount; ++channel)
    table[channel].ScaleFactor = 10.0F;
  // The comma in the name makes the CSV header quote this field.
  table[3].ShortSymbolName = "A,B";
  table[12].ShortSymbolName = "TCELL";
  table[64].ShortSymbolName = "PIN";
  table[80].ShortSymbolName = "PDIFF";
  return table;
}

// Row 0 is the header, so the row of the n-th replayed record has index n.
std::vector<tables::CsvRecord> CsvRows(const std::string& csv) {
  tables::CsvReader reader(csv, "replay.csv");
  std::vector<tables::CsvRecord> rows;
  for (tables::CsvRecord row; reader.Next(row);) rows.push_back(row);
  return rows;
}

// The fixture puts a simulated data file and a constants file on disk and points the options at
// them. A test changes the options, replays, and compares the rows read back with values worked
// out separately from the same records.
class Replay : public ::testing::Test {
 protected:
  Replay() {
    dir_.Write("RIG.CON", channels::ConstantsFileContent(RigTable()));
    simulate::SimulateDataFile({(dir_ / "RUN.DAT").string(), kRecords, 5, "", 60});
    options_.data_file = (dir_ / "RUN.DAT").string();
    options_.constants_file = (dir_ / "RIG.CON").string();
    options_.csv_file = (dir_ / "replay.csv").string();
  }

  // Can be called again after options change, and then reads the new content of the same file. It
  // expects csv_file to keep the name given in the constructor.
  std::vector<tables::CsvRecord> Replayed() {
    app::ReplayDataFile(options_, screen_text_);
    return CsvRows(dir_.Read("replay.csv"));
  }

  std::vector<DataRecord> FileRecords() const { return testing::RecordsOf(dir_.Read("RUN.DAT")); }

  // Runs the program's own computation over the file's records, with the display interval and
  // the refrigerator power of the options; `each(n, record, settings, config, state)` after each.
  template <typename Each>
  void ComputeAsTheProgram(Each each) const {
    // Configuration, settings and scan state start afresh and are then carried from record to
    // record. The walk begins at the first record whatever options_.from says, so it fits replays
    // of the whole file.
    channels::ChannelConfiguration config;
    config.table = RigTable();
    settings::RunSettings settings;
    settings::SetStartValues(settings);
    settings.DisplayInterval = options_.display_interval.value_or(settings::kStartDisplayInterval);
    settings.RefrigPwr = options_.refrig_power;
    records::ScanState state;
    io::SilentSpeaker speaker;
    const std::vector<DataRecord> records = FileRecords();
    for (std::size_t n = 0; n < records.size(); ++n) {
      // Unpacking comes first, since the computation works on the readings and settings that the
      // record puts into config and settings.
      records::UnpackDataRecord(records[n], settings, config);
      records::ComputeScanValues(config, state, settings, speaker);
      // The callback sees the values as const, so a test's checks cannot disturb the records that
      // follow.
      each(n, records[n], std::as_const(settings), std::as_const(config), std::as_const(state));
    }
  }

  testing::TempDirectory dir_;
  app::ReplayOptions options_;
  testing::StringOutput screen_text_;
};

TEST_F(Replay, EachRowIsTheProgramsOwnComputationOfItsRecord) {
  // Both are set by hand so that a replay which ignored either option would differ from the
  // expected rows.
  options_.display_interval = 30;
  options_.refrig_power = 2.5F;
  const std::vector<tables::CsvRecord> rows = Replayed();
  ASSERT_EQ(rows.size(), static_cast<std::size_t>(kRecords + 1));
  std::vector<int> all(channels::kDisplayedChannelCount);
  std::iota(all.begin(), all.end(), 0);
  EXPECT_EQ(tables::CsvRow(rows[0].fields), tables::ReplayCsvHeader(all, nullptr));

  ComputeAsTheProgram(
      [&](std::size_t n, const DataRecord& record, const settings::RunSettings& settings,
          const channels::ChannelConfiguration& config, const records::ScanState& state) {
        SCOPED_TRACE(n + 1);
        const std::string timestamp = records::IsoTimestamp(record.date, record.time);
        EXPECT_NE(timestamp, "");
        // Six leading fields, then 72 display channels, the two joule values and channel 80 make
        // 81 fields in a row. The fields are compared as text, so the number format is checked
        // along with the values.
        std::vector<std::string> expected = {std::to_string(n + 1),
                                             timestamp,
                                             record.date,
                                             record.time,
                                             std::to_string(settings.ElapsedSeconds),
                                             format::ShortestText(settings.GasValue)};
        for (int channel = 0; channel < channels::kDisplayedChannelCount; ++channel) {
          expected.push_back(format::ShortestText(config.history.At(channel, 0)));
        }
        expected.push_back(format::ShortestText(state.JoulesIn));
        expected.push_back(format::ShortestText(state.JoulesOut));
        // This result is not among the display channels, so it is taken from the channel table and
        // not from the history.
        expected.push_back(
            format::ShortestText(config.table[channels::kUndisplayedResultChannel].CurrentReading));
        EXPECT_EQ(rows[n + 1].fields, expected);
      });
}

// Without a display the rows reach the outputs a few records late, the power statistics of several
// records being worked out together; each must still hold every display channel as the program
// has it after that row's record (channel 33 too, which the next record's unpacking overwrites in
// the slot it leaves behind). The file's records are no whole number of such rounds.
TEST_F(Replay, EveryRowHoldsTheDisplayChannelsAsTheProgramHasThemAfterItsRecord) {
  // Collects the rows in the order they arrive, which lets the test compare floats directly
  // instead of their printed text.
  class Rows final : public ReplayRowSink {
   public:
    void Start(const ChannelTable&) override {}
    void Take(const batch::ReplayRow& row) override { taken.push_back(row); }
    std::vector<batch::ReplayRow> taken;
  } rows;
  // Keeps the last round a partial one if either constant changes. Without it the test could go on
  // passing and no longer reach the rows left over at the end.
  static_assert(kRecords % records::kMostLaterPowerStatistics != 0);
  // With no CSV file named, the sink is what receives the rows.
  options_.csv_file.clear();
  ReplayRowSink* const sinks[] = {&rows};
  ReplayDataFile(options_, screen_text_, sinks);
  ASSERT_EQ(rows.taken.size(), static_cast<std::size_t>(kRecords));
  ComputeAsTheProgram([&](std::size_t n, const DataRecord&, const settings::RunSettings&,
                          const channels::ChannelConfiguration& config, const records::ScanState&) {
    SCOPED_TRACE(n + 1);
    EXPECT_EQ(rows.taken[n].record, static_cast<std::int64_t>(n + 1));
    for (int channel = 0; channel < channels::kDisplayedChannelCount; ++channel) {
      EXPECT_EQ(rows.taken[n].values[static_cast<std::size_t>(channel)],
                config.history.At(channel, 0))
          << "channel " << channel;
    }
  });
}

// The columns come in the order chosen, a channel chosen again once.
TEST_F(Replay, ChannelsAndNamesChooseAndHeadTheColumns) {
  // The range already brings channel 3, so the 3 at the end adds no column: the order is 64, 0, 1,
  // 2, 3, 12. The parser itself keeps repeats; they are dropped later, in the replay.
  options_.channels = app::ParseChannelList("64,0-3,12,3");
  options_.names = true;
  const std::vector<tables::CsvRecord> rows = Replayed();
  EXPECT_EQ(
      tables::CsvRow(rows[0].fields),
      "record,timestamp,date,time,elapsed_seconds,gas,ch64:PIN,ch0,ch1,ch2,\"ch3:A,B\",ch12:TCELL,"
      "joules_in,joules_out,ch80:PDIFF\r\n");
  EXPECT_EQ(rows[1].fields.size(), rows[0].fields.size());
  options_.names = false;
  // A name is matched without regard to case: tcell finds TCELL, which is channel 12. With names
  // off, the header shows ch12 even though the channel was chosen by name.
  options_.channels = app::ParseChannelList("tcell,PIN,0-3");
  EXPECT_EQ(tables::CsvRow(Replayed()[0].fields),
            "record,timestamp,date,time,elapsed_seconds,gas,ch12,ch64,ch0,ch1,ch2,ch3,joules_in,"
            "joules_out,ch80\r\n");
}

TEST_F(Replay, FromAndCountPickTheRecordsAndStopAtTheEndOfTheFile) {
  // The file has 300 records. From 298 a count of 100 is cut to three, and no count means up to
  // the end. Starting at 301, one past the end, or asking for 0 records gives a header and no
  // rows, not an error.
  const struct {
    std::int64_t from;
    std::optional<std::int64_t> count;
    std::vector<std::string> numbers;
  } cases[] = {
      {1, 2, {"1", "2"}},
      {255, 3, {"255", "256", "257"}},
      {298, 100, {"298", "299", "300"}},
      {300, std::nullopt, {"300"}},
      {301, std::nullopt, {}},
      {5, 0, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.from);
    options_.from = c.from;
    options_.count = c.count;
    std::vector<std::string> numbers;
    const std::vector<tables::CsvRecord> rows = Replayed();
    for (std::size_t n = 1; n < rows.size(); ++n) numbers.push_back(rows[n].fields[0]);
    EXPECT_EQ(numbers, c.numbers);
  }
}

TEST_F(Replay, TheSummaryAddsUpTheRowsReplayed) {
  // Records 11 to 60 are replayed, so with the header there are 51 rows, and row 50 is record 60.
  options_.from = 11;
  options_.count = 50;
  const ReplaySummary summary = app::ReplayDataFile(options_, screen_text_);
  const std::vector<tables::CsvRecord> rows = CsvRows(dir_.Read("replay.csv"));
  ASSERT_EQ(rows.size(), 51U);
  // The index of the joules_in column: six leading fields and 72 channels come before it, and
  // joules_out follows. It holds while all channels are written.
  constexpr std::size_t kJoulesIn = 6 + 72;
  double joules_in = 0.0;
  double joules_out = 0.0;
  for (std::size_t n = 1; n < rows.size(); ++n) {
    // Each text is read back as a float and then added in double, in row order. The sums are
    // compared for exact equality, so another order or a float total could fail.
    joules_in += std::stof(rows[n].fields[kJoulesIn]);
    joules_out += std::stof(rows[n].fields[kJoulesIn + 1]);
  }
  EXPECT_EQ(summary.first_record, 11);
  EXPECT_EQ(summary.records, 50);
  EXPECT_EQ(std::to_string(summary.first_clock), rows[1].fields[4]);
  EXPECT_EQ(std::to_string(summary.last_clock), rows[50].fields[4]);
  EXPECT_EQ(summary.joules_in, joules_in);
  EXPECT_EQ(summary.joules_out, joules_out);
  // Channel 69 holds the running joule sum, so the last row's value must be the summary's.
  EXPECT_EQ(format::ShortestText(summary.joule_sum_of_run), rows[50].fields[6 + 69]);
}

TEST(ReplayCsv, WritesTheMomentAndValuesThatAreNotFinite) {
  constexpr float kNan = std::numeric_limits<float>::quiet_NaN();
  constexpr float kInf = std::numeric_limits<float>::infinity();
  std::array<float, channels::kDisplayedChannelCount> values{};
  // The sign of a NaN must not show: the expected text is nan, not -nan.
  values[70] = -kNan;
  channels::ChannelTable table;
  // Channel 5 is 0 in values but comes out as nan. The writer thus works out a converter input
  // from its count and scale factor and does not take it from values.
  table[5].ScaleFactor = kInf;  // count 0 gives 0 x inf
  const std::array<std::int16_t, channels::kConverterInputCount> counts{};
  // Month 13 gives no timestamp, but the date and time are still written as they stand. A date of
  // NUL bytes becomes an empty field. In the last case the byte F8 becomes a degree sign, trailing
  // blanks go, and the comma forces quotes.
  const struct {
    std::string date;
    std::string time;
    std::string moment;
  } cases[] = {
      {"06-01-1992", "08:00:00", "1992-06-01T08:00:00,06-01-1992,08:00:00"},
      {"13-01-1992", "08:00:00", ",13-01-1992,08:00:00"},
      {std::string(10, '\0'), "08:00:00", ",,08:00:00"},
      {"1,2\xF8       ", "        ", ",\"1,2\u00B0\","},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.moment);
    testing::StringOutput out;
    tables::ReplayCsv csv(out, {5, 70}, table, false, nullptr, 1);
    csv.Row({7, c.date, c.time, {}, 60, kNan, &counts, values, kInf, -kInf, 0.5F});
    // Finish is called before the text is read, so that rows still held by the writer are counted
    // in.
    csv.Finish();
    EXPECT_EQ(out.text, tables::ReplayCsvHeader({5, 70}, nullptr) + "7," + c.moment +
                            ",60,nan,nan,nan,inf,-inf,0.5\r\n");
  }
}

// The file becomes 300 whole records and the first 146 bytes of another, which counts as record
// 301. Its clock and count 1 lie within those bytes and must match the first record; count 2 is
// cut off and reads 0.
TEST_F(Replay, APartialLastRecordIsReplayedWithItsMissingBytesZero) {
  const std::string whole = dir_.Read("RUN.DAT");
  dir_.Write("RUN.DAT", whole + whole.substr(0, 146));  // up to count 1 of the first record
  options_.from = kRecords + 1;
  const std::vector<tables::CsvRecord> rows = Replayed();
  ASSERT_EQ(rows.size(), 2U);
  const DataRecord first = FileRecords()[0];
  EXPECT_EQ(rows[1].fields[0], std::to_string(kRecords + 1));
  EXPECT_EQ(rows[1].fields[4], std::to_string(first.ElapsedSeconds));
  // The expected value is the count divided by 32768 and multiplied by the scale factor 10 from
  // RigTable.
  EXPECT_EQ(rows[1].fields[6 + 1], format::ShortestText(first.counts[1] / 32768.0F * 10.0F));
  EXPECT_EQ(rows[1].fields[6 + 2], "0");
}

// Rows printed on other threads come out as one thread prints them: a file of several blocks of
// rows, all columns and a few, byte for byte.
TEST_F(Replay, OneJobAndEightWriteTheSameBytes) {
  // Replaces the fixture's file under the same name, so the options still hold. With 2600 records
  // a replay gives 2601 rows, header included.
  simulate::SimulateDataFile({options_.data_file, 2600, 9, "", 60});
  for (const std::string list : {"0-71", "70,3,33"}) {
    SCOPED_TRACE(list);
    options_.channels = app::ParseChannelList(list);
    // The output of one job is the reference. It is read into memory before the second replay
    // writes to the same file.
    options_.jobs = 1;
    app::ReplayDataFile(options_, screen_text_);
    const std::string one = dir_.Read("replay.csv");
    options_.jobs = 8;
    app::ReplayDataFile(options_, screen_text_);
    EXPECT_EQ(dir_.Read("replay.csv"), one);
    EXPECT_EQ(CsvRows(one).size(), 2601U);
  }
}

// Ranges include both ends, and repeats and order are kept as written. Names are stored unchanged
// and not looked up, since no channel table is given here; pin stays in lower case. Refused are
// empty items, blanks, signs, fractions, reversed or open ranges and numbers from 72 up, as the
// last display channel is 71.
TEST(ChannelList, TakesNumbersRangesAndNamesInOrderAndRefusesWhatIsNoChannel) {
  using Choices = std::vector<ChannelChoice>;
  EXPECT_EQ(app::ParseChannelList("0-7,33,64-71"),
            (Choices{0, 1, 2, 3, 4, 5, 6, 7, 33, 64, 65, 66, 67, 68, 69, 70, 71}));
  EXPECT_EQ(app::ParseChannelList("9,3-4,4,9"), (Choices{9, 3, 4, 4, 9}));
  EXPECT_EQ(app::ParseChannelList("5-5"), (Choices{5}));
  EXPECT_EQ(app::ParseChannelList("TCELL,13,pin"),
            (Choices{ChannelChoice("TCELL"), 13, ChannelChoice("pin")}));
  for (const std::string list :
       {"", "1,", ",1", "72", "0-72", "-1", "7-3", "a-b", "1-", "1-2-3", " 1", "T CELL", "1.5"}) {
    SCOPED_TRACE(list);
    EXPECT_THROW(app::ParseChannelList(list), std::invalid_argument);
  }
}

// Two records of known counts: heater 1 at 5 V and 5 A, nothing else, and a plotted input power.
class KnownRun : public ::testing::Test {
 protected:
  KnownRun() {
    ChannelTable table = RigTable();
    table[0].ShortSymbolName = "TREF";
    // The full scale and centre set here come back on the screen as the line Sc 10.000 Off 20.000.
    table[64].PlotColor = 15.0F;
    table[64].PlotFullScale = 10.0F;
    table[64].PlotCenter = 20.0F;
    dir_.Write("RIG.CON", channels::ConstantsFileContent(table));
    std::string bytes;
    for (const char* time : {"08:00:00", "08:01:00"}) {
      DataRecord record;
      record.date = "06-01-1992";
      record.time = time;
      record.comment = "known";
      // The buffer is empty for the first record alone, so the clocks are 60 and 120 seconds, in
      // step with the times 08:00 and 08:01.
      record.ElapsedSeconds = bytes.empty() ? 60 : 120;
      // Half of full scale: 16384 / 32768 x 10 = 5 on both channels. Their product is the 25 shown
      // for channel 64.
      record.counts[43] = 16384;
      record.counts[16] = 16384;
      const records::DataRecordBytes encoded = records::EncodeDataRecord(record);
      bytes.append(encoded.begin(), encoded.end());
    }
    dir_.Write("KNOWN.DAT", bytes);
    options_.data_file = (dir_ / "KNOWN.DAT").string();
    options_.constants_file = (dir_ / "RIG.CON").string();
    options_.screen_text = true;
  }

  testing::TempDirectory dir_;
  app::ReplayOptions options_;
  testing::StringOutput screen_text_;
};

TEST_F(KnownRun, ScreenTextIsTheRunDisplayAfterTheLastRecord) {
  app::ReplayDataFile(options_, screen_text_);
  EXPECT_TRUE(screen_text_.finished);
  std::vector<std::string> rows;
  std::size_t start = 0;
  // A line counts when its newline is found, so text after the last newline would be left out of
  // rows.
  for (std::size_t end; (end = screen_text_.text.find('\n', start)) != std::string::npos;
       start = end + 1) {
    rows.push_back(screen_text_.text.substr(start, end - start));
  }
  // An assertion that ends the test, because the fixed indices below would otherwise reach past
  // the end.
  ASSERT_EQ(rows.size(), 43U);
  // The first 18 rows show 72 channels in four columns, 18 apart: row r holds r, r + 18, r + 36
  // and r + 54. Row 10 therefore ends with channel 64, and row 15 with channel 69.
  EXPECT_EQ(rows[0],
            " 0 TREF     0.0000  18          0.0000  36          0.0000  54          0.0000");
  EXPECT_EQ(rows[10],
            "10          0.0000  28          0.0000  46          0.0000  64 PIN     25.0000");
  EXPECT_EQ(rows[15],
            "15          0.0000  33          0.0000  51          0.0000  69         -3.0000");
  // The eight rows after the channel table. JoulesIn is the last record's own share, 25 W x 60 s =
  // 1500 J, not a total of both records. JSumOfRun repeats the -3 of channel 69.
  const std::vector<std::string> chart_text(rows.begin() + 18, rows.begin() + 26);
  EXPECT_EQ(chart_text, (std::vector<std::string>{"Sc 10.000 Off 20.000", "06-01-1992 08:01:00",
                                                  "Time      =     120", "JoulesIn  = 1500.00",
                                                  "JoulesOut =    0.00", "JSumOfRun =   -3.00",
                                                  "RefrigPwr =  2.0065", ""}));
}

TEST_F(KnownRun, AFailureLeavesNoOutput) {
  // Both output files are asked for, and screen text is on from the fixture, so each kind of
  // output has a chance to be left behind by a replay that fails.
  options_.csv_file = (dir_ / "out.csv").string();
  options_.png_file = (dir_ / "out.png").string();
  // Covers a missing data file, a directory in its place, and a missing constants file beside a
  // good data file. The error must name the path that failed.
  const struct {
    std::string data_file;
    std::string constants_file;
    std::string located;
  } cases[] = {
      {(dir_ / "NONE.DAT").string(), options_.constants_file,
       (dir_ / "NONE.DAT").string() + ": File not found"},
      {dir_.Path().string(), options_.constants_file, dir_.Path().string() + ": is a directory"},
      {options_.data_file, (dir_ / "NONE.CON").string(),
       (dir_ / "NONE.CON").string() + ": File not found"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.located);
    options_.data_file = c.data_file;
    options_.constants_file = c.constants_file;
    try {
      app::ReplayDataFile(options_, screen_text_);
      // Reached if the replay does not throw. It records the failure and goes on, so the checks on
      // leftover files still run.
      ADD_FAILURE() << "no error";
    } catch (const runtime::RuntimeError& error) {
      EXPECT_EQ(error.Located(), c.located);
    }
    EXPECT_EQ(screen_text_.text, "");
    EXPECT_FALSE(std::filesystem::exists(dir_ / "out.csv"));
    EXPECT_FALSE(std::filesystem::exists(dir_ / "out.png"));
    // Opening a missing data file must not create it, which a mode that also allows writing could
    // do.
    EXPECT_FALSE(std::filesystem::exists(dir_ / "NONE.DAT"));
  }
}

}  // namespace
}  // namespace veltrane::batch
