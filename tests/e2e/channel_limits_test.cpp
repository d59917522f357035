// SPDX-License-Identifier: MIT
// Units and alarm limits through the whole program: the file beside the constants file read with
// it or refused with its line, a channel going outside its limits told on the notice line with
// one tone, and the live view's values and gauges carrying units, limits and alarms.
#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "app/veltrane/live_view.h"
#include "frontend_keys.h"
#include "program_fixture.h"

namespace veltrane::testing {
namespace {

using ChannelLimitsOfTheProgram = ProgramTest;

constexpr int kAlarmToneHz = 880;

int AlarmTones(const frontend::headless::HeadlessFrontEnd& front_end) {
  const auto& tones = front_end.Tones();
  return static_cast<int>(std::count_if(tones.begin(), tones.end(), [](const auto& tone) {
    return tone.frequency_hz == kAlarmToneHz;
  }));
}

std::vector<std::string> AlarmNotices(const frontend::headless::HeadlessFrontEnd& front_end) {
  std::vector<std::string> alarms;
  for (const std::string& notice : front_end.Notices()) {
    if (notice.starts_with("ALARM")) alarms.push_back(notice);
  }
  return alarms;
}

std::string ShortestText(float value) {
  char digits[32];
  return std::string(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

class SampleRigWithLimits : public ProgramTest {
 protected:
  SampleRigWithLimits() {
    for (const char* file : {"VTCONS.CON", "920601.dat"}) {
      std::filesystem::copy_file(std::filesystem::path(VELTRANE_EXAMPLES) / file, dir / file,
                                 std::filesystem::copy_options::overwrite_existing);
    }
    // Over the sample day the cell stays near 1.6 K and the input power near 3 W: the cell is above
    // its high limit and the power below its low one from the first record on; channel 0 is
    // always within its limits.
    dir.Write("VTCONS.LIM", "channel,unit,low,high\n0,K,-10,10\n13,K,,1\n64,W,4,\n69,kJ,,\n");
  }
  void Replay(int records) {
    Operator().SetIdleLimit(0);
    PastWelcome();
    Choose('r', 's');
    Operator().Advance(records * 60 + 5).Key(keys::Escape());
    EXPECT_FALSE(Run());
  }
  float Value(int channel) const { return program->channels.history.At(channel, 0); }
};

TEST_F(SampleRigWithLimits, AChannelOutsideItsLimitsIsToldOnceWithItsValueAndOneTone) {
  Replay(5);
  EXPECT_EQ(program->channels.limits[13].unit, "K");
  ASSERT_EQ(AlarmNotices(front_end).size(), 1U);
  const std::string notice = AlarmNotices(front_end)[0];
  // The values of the first record, which the channels have kept through the five.
  EXPECT_NE(notice.find("ch13 TCELL = "), std::string::npos) << notice;
  EXPECT_NE(notice.find(" K (high 1); ch64 PIN = "), std::string::npos) << notice;
  EXPECT_NE(notice.find(" W (low 4)"), std::string::npos) << notice;
  EXPECT_EQ(notice.find("ch0 "), std::string::npos) << notice;
  EXPECT_EQ(AlarmTones(front_end), 1);
  EXPECT_TRUE(program->alarms.InAlarm(13) && program->alarms.InAlarm(64));
  EXPECT_FALSE(program->alarms.InAlarm(0));
}

TEST_F(SampleRigWithLimits, TheLiveViewCarriesUnitsLimitsAndAlarmsInValuesAndMetrics) {
  app::LiveView live(app::ReadLiveViewOptions("127.0.0.1:0", {}));
  live.Attach(*program);
  Replay(3);
  httplib::Client client("127.0.0.1", live.Port());

  const auto latest = client.Get("/values");
  ASSERT_TRUE(latest);
  const auto values = nlohmann::json::parse(latest->body);
  const auto& cell = values["channels"][13];
  EXPECT_EQ(cell["unit"], "K");
  EXPECT_TRUE(cell["low"].is_null());
  EXPECT_EQ(cell["high"], 1.0);
  EXPECT_EQ(cell["alarm"], true);
  EXPECT_EQ(values["channels"][64]["low"], 4.0);
  EXPECT_EQ(values["channels"][0]["alarm"], false);
  EXPECT_EQ(values["channels"][1]["unit"], "");  // no line for channel 1
  EXPECT_TRUE(values["channels"][1]["high"].is_null());

  // The CSV carries them as the JSON does.
  const auto csv = client.Get("/values.csv");
  ASSERT_TRUE(csv);
  for (const char* fields :
       {",ch13:TCELL,ch13:TCELL unit,ch13:TCELL low,ch13:TCELL high,ch13:TCELL alarm,"}) {
    EXPECT_NE(csv->body.find(fields), std::string::npos) << csv->body.substr(0, 400);
  }
  EXPECT_NE(csv->body.find(",K,,1.0,1,"), std::string::npos) << csv->body;

  const auto scraped = client.Get("/metrics");
  ASSERT_TRUE(scraped);
  const std::string& metrics = scraped->body;
  const std::string rig = R"({rig="VTCONS.CON")";
  const std::string cell_labels = rig + R"(,channel="13",short_name="TCELL",unit="K"})";
  for (const std::string& line : {
           "veltrane_channel_value" + cell_labels + " " + ShortestText(Value(13)),
           "veltrane_channel_value" + rig + R"(,channel="1",short_name="RFLOW",unit=""} )" +
               ShortestText(Value(1)),
           "veltrane_channel_high_limit" + cell_labels + " 1",
           "veltrane_channel_alarm" + cell_labels + " 1",
           "veltrane_channel_low_limit" + rig + R"(,channel="64",short_name="PIN",unit="W"} 4)",
           "veltrane_channel_alarm" + rig + R"(,channel="0",short_name="TREF",unit="K"} 0)",
           "veltrane_energy_in_joules" + rig + "} " + ShortestText(program->scan.JoulesIn),
           "veltrane_energy_joules" + rig + "} " + ShortestText(Value(69)),
           "veltrane_record" + rig + "} 3",
           "veltrane_past_end" + rig + "} 0",
           "veltrane_elapsed_seconds" + rig + "} " +
               std::to_string(values["elapsed_seconds"].get<int>()),
           "veltrane_records_shown_total" + rig + "} 3",
           "veltrane_run_going" + rig + "} 0",  // the replay has ended: back at the menu
           "veltrane_run_info" + rig + R"(,data_file="920601.dat",constants_file="VTCONS.CON"} 1)",
       }) {
    EXPECT_NE(metrics.find("\n" + line + "\n"), std::string::npos) << line << " in\n" << metrics;
  }
  // Channel 69 has a unit and no limit: no limit gauges, no alarm.
  EXPECT_EQ(metrics.find(R"(veltrane_channel_alarm{rig="VTCONS.CON",channel="69")"),
            std::string::npos);
  EXPECT_EQ(metrics.find(R"(veltrane_channel_alarm{rig="VTCONS.CON",channel="1")"),
            std::string::npos);
}

class LimitsFileLoad : public ProgramTest {
 protected:
  // Channels / GetConstants, picking `name` from the list (in the directory's order).
  void Get(const std::string& name) {
    std::vector<std::string> order;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
      if (entry.path().extension() == ".CON") order.push_back(entry.path().filename().string());
    }
    Choose('C', 'g');
    const auto at = std::find(order.begin(), order.end(), name);
    for (auto step = order.begin(); step != at; ++step) Operator().Key(keys::Down());
    Operator().Key(keys::Enter());
  }
};

// A load takes the limits beside the file, or none; a bad limits file refuses the whole load
// with its line, and the table, its name and the limits in use stay.
TEST_F(LimitsFileLoad, TakesTheFileBesideItOrNoneAndRefusesABadOneWithItsLine) {
  dir.Write("VTCONS.LIM", "channel,unit,low,high\n13,K,1,2\n");
  channels::ChannelTable other = PlainTable();
  other[0].ScaleFactor = 7.0F;
  WriteConstants("OTHER.CON", other);
  WriteConstants("BARE.CON", other);
  WriteConstants("BAD.CON", other);
  dir.Write("bad.lim", "channel,unit,low,high\n13,K,1,2\n13,K,3,4\n");
  PastWelcome();
  Get("BARE.CON");
  Get("VTCONS.CON");
  Get("BAD.CON");
  EXPECT_FALSE(Run());
  // Named as the program names it, after the constants file.
  EXPECT_NE(ScreenText().find("BAD.LIM:3: channel 13 comes twice"), std::string::npos)
      << ScreenText();
  EXPECT_EQ(program->channels.ConstantsFileName, "VTCONS.CON");
  EXPECT_EQ(program->channels.table[0].ScaleFactor, 0.0F);
  EXPECT_EQ(program->channels.limits[13].high, 2.0);
}

TEST_F(LimitsFileLoad, ALoadWithoutAFileBesideItHasNoLimits) {
  dir.Write("VTCONS.LIM", "channel,unit,low,high\n13,K,1,2\n");
  WriteConstants("BARE.CON", PlainTable());
  PastWelcome();
  Get("BARE.CON");
  EXPECT_FALSE(Run());
  EXPECT_EQ(program->channels.ConstantsFileName, "BARE.CON");
  EXPECT_TRUE(program->channels.limits.Empty());
}

TEST_F(LimitsFileLoad, ABadFileAtStartUpEndsTheProgramWithItsLine) {
  dir.Write("VTCONS.LIM", "channel,unit,low,high\n13,K,2,1\n");
  try {
    Run();
    FAIL() << "started with a bad limits file";
  } catch (const runtime::RuntimeError& error) {
    EXPECT_EQ(error.Located(), "VTCONS.LIM:2: the low limit is above the high limit");
  }
}

}  // namespace
}  // namespace veltrane::testing
