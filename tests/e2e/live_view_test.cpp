// SPDX-License-Identifier: MIT
// The live view of the whole program: the sample rig replayed on the headless front-end, its
// records read from the server as a dashboard would.
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <future>
#include <nlohmann/json.hpp>
#include <thread>

#include "app/veltrane/live_view.h"
#include "frontend_keys.h"
#include "program_fixture.h"
#include "support/event_stream.h"

namespace veltrane::testing {
namespace {

using LiveViewOfARun = ProgramTest;

TEST_F(LiveViewOfARun, EveryRecordShownReachesTheStreamAndTheLatestIsServed) {
  for (const char* file : {"VTCONS.CON", "920601.dat"}) {
    std::filesystem::copy_file(std::filesystem::path(VELTRANE_EXAMPLES) / file, dir / file,
                               std::filesystem::copy_options::overwrite_existing);
  }
  app::LiveView live("127.0.0.1:0", "");
  live.Attach(*program);
  std::atomic<bool> opened{false};
  constexpr int kRecords = 5;
  auto stream = std::async(std::launch::async, [&] {
    return ReadEvents(live.Port(), "/values/stream", kRecords, opened);
  });
  while (!opened) std::this_thread::sleep_for(std::chrono::milliseconds(5));

  Operator().SetIdleLimit(0);
  PastWelcome();
  Choose('r', 's');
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
  EXPECT_EQ(values["timestamp"].get<std::string>().substr(0, 4),
            values["date"].get<std::string>().substr(6, 4));
  EXPECT_EQ(values["channels"][0]["short_name"], program->channels.Table[0].ShortSymbolName);
  EXPECT_EQ(values["channels"][64]["long_name"], program->channels.Table[64].LongSymbolName);
  // Singles are written as their shortest decimal: read back as singles, they are the same.
  EXPECT_EQ(values["channels"][13]["value"].get<float>(), program->channels.History.At(13, 0));
  EXPECT_EQ(values["joules_in"].get<float>(), program->scan.JoulesIn);
  EXPECT_EQ(values["elapsed_seconds"], program->settings.ElapsedSeconds);
}

}  // namespace
}  // namespace veltrane::testing
