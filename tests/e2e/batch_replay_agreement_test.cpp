// The batch replay and the program's own replay of the same file compute the same values.
#include <gtest/gtest.h>

#include <cstddef>
#include <sstream>
#include <string>
#include <vector>

#include "app/data_tool/replay.h"
#include "app/data_tool/simulate.h"
#include "frontend_keys.h"
#include "platform/format/number_text.h"
#include "program_fixture.h"

namespace veltrane::testing {
namespace {

class NullOutput final : public app::CommandOutput {
 public:
  void Write(std::string_view) override {}
  void Finish() override {}
};

std::vector<std::string> LastCsvRow(const std::string& csv) {
  const std::string body = csv.substr(0, csv.find_last_not_of("\r\n") + 1);
  std::stringstream row(body.substr(body.rfind('\n') + 1));
  std::vector<std::string> fields;
  for (std::string field; std::getline(row, field, ',');) fields.push_back(field);
  return fields;
}

using BatchReplay = ProgramTest;

TEST_F(BatchReplay, AgreesWithTheProgramsOwnReplay) {
  std::filesystem::copy_file(std::filesystem::path(VELTRANE_EXAMPLES) / "VTCONS.CON",
                             dir / "VTCONS.CON", std::filesystem::copy_options::overwrite_existing);
  app::SimulateDataFile({(dir / "920601.dat").string(), 12, 3, (dir / "VTCONS.CON").string(), 60});

  constexpr int kRecords = 7;
  Operator().SetIdleLimit(0);
  PastWelcome();
  Choose('r', 's');
  Operator().Advance(kRecords * 60 + 5).Key(keys::Escape());
  EXPECT_FALSE(Run());
  ASSERT_EQ(program->settings.RecordNumber, kRecords + 1);

  app::ReplayOptions options;
  options.data_file = (dir / "920601.dat").string();
  options.constants_file = (dir / "VTCONS.CON").string();
  options.csv_file = (dir / "out.csv").string();
  options.count = kRecords;
  NullOutput screen_text;
  app::ReplayDataFile(options, screen_text);

  const std::vector<std::string> row = LastCsvRow(dir.Read("out.csv"));
  ASSERT_EQ(row.size(), 3U + 72U + 3U);
  EXPECT_EQ(row[0], std::to_string(kRecords));
  EXPECT_EQ(row[1], std::to_string(program->settings.ElapsedSeconds));
  for (int channel = 0; channel < 72; ++channel) {
    EXPECT_EQ(row[3U + static_cast<std::size_t>(channel)],
              format::ShortestText(program->channels.History.At(channel, 0)))
        << "channel " << channel;
  }
  EXPECT_EQ(row[75], format::ShortestText(program->scan.JoulesIn));
  EXPECT_EQ(row[76], format::ShortestText(program->scan.JoulesOut));
  EXPECT_EQ(row[77], format::ShortestText(program->channels.Table[80].CurrentReading));
}

}  // namespace
}  // namespace veltrane::testing
