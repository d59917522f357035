// SPDX-License-Identifier: MIT
// The live view of the whole program: the sample rig replayed on the headless front-end, its
// records read from the server as a dashboard would.
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <filesystem>
#include <future>
#include <map>
#include <nlohmann/json.hpp>
#include <thread>

#include "app/veltrane/live_view.h"
#include "frontend_keys.h"
#include "program_fixture.h"
#include "records/data_record.h"
#include "support/event_stream.h"

namespace veltrane::testing {
namespace {

using LiveViewOfARun = ProgramTest;

// Runs the whole program on the test's thread against the example data file while a second thread
// reads the live view's event stream over loopback. The stream must be open before the run starts,
// or the first records could pass unseen. After the run, the streamed events and the served latest
// record are checked against the program's own state, and the CSV against the JSON.
TEST_F(LiveViewOfARun, EveryRecordShownReachesTheStreamAndTheLatestIsServed) {
  for (const char* file : {"VTCONS.CON", "920601.dat"}) {
    std::filesystem::copy_file(std::filesystem::path(VELTRANE_EXAMPLES) / file, dir / file,
                               std::filesystem::copy_options::overwrite_existing);
  }
  // Port 0 lets the system pick a free port; live.Port() tells the clients which one it is.
  app::LiveView live(app::ReadLiveViewOptions("127.0.0.1:0", {}));
  live.Attach(*program);
  std::atomic<bool> opened{false};
  constexpr int kRecords = 5;
  // std::launch::async is needed: a deferred call would not start before get(), and the wait for
  // opened below would never end.
  auto stream = std::async(std::launch::async, [&] {
    return ReadEvents(live.Port(), "/values/stream", kRecords, opened);
  });
  while (!opened) std::this_thread::sleep_for(std::chrono::milliseconds(5));

  Operator().SetIdleLimit(0);
  PastWelcome();
  Choose('r', 's');
  // With a record every 60 s, 305 s covers the records at 60 to 300 s and stops short of a sixth
  // at 360 s.
  Operator().Advance(kRecords * 60 + 5).Key(keys::Escape());
  EXPECT_FALSE(Run());

  const std::vector<std::string> events = stream.get();
  ASSERT_EQ(events.size(), static_cast<std::size_t>(kRecords));
  for (int shown = 0; shown < kRecords; ++shown) {
    const auto values = nlohmann::json::parse(events[static_cast<std::size_t>(shown)]);
    EXPECT_EQ(values["record"], shown + 1);
    EXPECT_EQ(values["data_file"], "920601.dat");
    EXPECT_EQ(values["constants_file"], "VTCONS.CON");
    ASSERT_EQ(values["channels"].size(), 72U);
  }

  httplib::Client client("127.0.0.1", live.Port());
  const auto latest = client.Get("/values");
  ASSERT_TRUE(latest);
  ASSERT_EQ(latest->status, 200);
  const auto values = nlohmann::json::parse(latest->body);
  EXPECT_EQ(values["record"], kRecords);
  EXPECT_EQ(values["timestamp"].get<std::string>().size(), 19U);  // yyyy-mm-ddThh:mm:ss
  // The date carries its year in characters 6 to 9, the timestamp in its first four.
  EXPECT_EQ(values["timestamp"].get<std::string>().substr(0, 4),
            values["date"].get<std::string>().substr(6, 4));
  EXPECT_EQ(values["channels"][0]["short_name"], program->channels.table[0].ShortSymbolName);
  EXPECT_EQ(values["channels"][64]["long_name"], program->channels.table[64].LongSymbolName);
  // Singles are written as their shortest decimal: read back as singles, they are the same.
  EXPECT_EQ(values["channels"][13]["value"].get<float>(), program->channels.history.At(13, 0));
  EXPECT_EQ(values["joules_in"].get<float>(), program->scan.JoulesIn);
  EXPECT_EQ(values["elapsed_seconds"], program->settings.ElapsedSeconds);
}

// The fields of a CSV line (quoted fields as RFC 4180 writes them).
std::vector<std::string> CsvFields(const std::string& line) {
  // Starting with one empty field keeps back() valid and makes an empty line one empty field.
  std::vector<std::string> fields(1);
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    // A doubled quote must be tested before a single one, which would end the quoting: a,"b,""c"""
    // gives the fields a and b,"c".
    if (quoted && c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
      fields.back() += '"';
      ++i;
    } else if (c == '"') {
      quoted = !quoted;
    } else if (c == ',' && !quoted) {
      fields.emplace_back();
    } else {
      fields.back() += c;
    }
  }
  return fields;
}

TEST_F(LiveViewOfARun, RecordsPastTheEndAreMarkedAndTheCsvIsTheJsonsRow) {
  for (const char* file : {"VTCONS.CON", "920601.dat"}) {
    std::filesystem::copy_file(std::filesystem::path(VELTRANE_EXAMPLES) / file, dir / file,
                               std::filesystem::copy_options::overwrite_existing);
  }
  // Three whole records stay, so records 4 and 5 of the run lie past the end.
  std::filesystem::resize_file(dir / "920601.dat", 3 * records::kDataRecordLength);
  app::LiveView live(app::ReadLiveViewOptions("127.0.0.1:0", {}));
  live.Attach(*program);
  std::atomic<bool> opened{false};
  auto stream = std::async(std::launch::async,
                           [&] { return ReadEvents(live.Port(), "/values/stream", 5, opened); });
  while (!opened) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  Operator().SetIdleLimit(0);
  PastWelcome();
  Choose('r', 's');
  Operator().Advance(5 * 60 + 5).Key(keys::Escape());
  EXPECT_FALSE(Run());

  const std::vector<std::string> events = stream.get();
  ASSERT_EQ(events.size(), 5U);
  for (std::size_t shown = 0; shown < events.size(); ++shown) {
    const auto values = nlohmann::json::parse(events[shown]);
    EXPECT_EQ(values["past_end"], shown >= 3) << values["record"];
    EXPECT_EQ(values["timestamp"].get<std::string>().empty(), shown >= 3) << values["record"];
  }

  httplib::Client client("127.0.0.1", live.Port());
  // The run is over, so both requests describe the same record, the fifth.
  const auto json = client.Get("/values");
  const auto csv = client.Get("/values.csv");
  ASSERT_TRUE(json && csv);
  ASSERT_EQ(csv->status, 200);
  const auto values = nlohmann::json::parse(json->body);
  const std::size_t end = csv->body.find("\r\n");
  ASSERT_NE(end, std::string::npos);
  const auto header = CsvFields(csv->body.substr(0, end));
  // The 4 takes off the line ends after the header and after the row: for "a\r\n1\r\n", size 6 and
  // end 1 leave one character, "1".
  const auto row = CsvFields(csv->body.substr(end + 2, csv->body.size() - end - 4));
  ASSERT_EQ(header.size(), row.size());
  std::map<std::string, std::string> field;
  for (std::size_t i = 0; i < header.size(); ++i) field[header[i]] = row[i];
  EXPECT_EQ(field["record"], "5");
  EXPECT_EQ(field["past_end"], "true");
  EXPECT_EQ(field["comment"], values["comment"]);
  EXPECT_EQ(field["constants_file"], "VTCONS.CON");
  for (const auto& channel : values["channels"]) {
    // The channel number keeps the column names distinct even where short names repeat.
    const std::string name = "ch" + std::to_string(channel["number"].get<int>()) + ":" +
                             channel["short_name"].get<std::string>();
    // Checked first because field[name] would insert an empty text for a missing column, on which
    // std::stod throws.
    ASSERT_EQ(field.count(name), 1U) << name;
    EXPECT_EQ(std::stod(field[name]), channel["value"].get<double>()) << name;
    EXPECT_EQ(field[name + " unit"], channel["unit"]) << name;
    for (const char* limit : {"low", "high"}) {
      const std::string text = field[name + " " + limit];
      // A limit that is null in the JSON is an empty cell in the CSV.
      EXPECT_EQ(text.empty(), channel[limit].is_null()) << name << " " << limit;
      if (!text.empty()) {
        EXPECT_EQ(std::stod(text), channel[limit].get<double>()) << name;
      }
    }
    // Alarms are written as 1 or 0 in the CSV, unlike past_end, which is spelled out as true.
    EXPECT_EQ(field[name + " alarm"], channel["alarm"].get<bool>() ? "1" : "0") << name;
  }
  EXPECT_EQ(std::stod(field["joule_sum"]), values["joule_sum"].get<double>());
}

}  // namespace
}  // namespace veltrane::testing
