// SPDX-License-Identifier: MIT
// One replay step, as the program and the batch tool run it: the work each due flag asks for, and
// how far the step has come at each point where the program lets its machine step.
#include "replay/replay_step.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/runtime/runtime_error.h"

namespace veltrane::replay {
namespace {

constexpr std::int64_t kFirstRecord = 5;
constexpr std::int16_t kCount = 1000;    // channel 0's count in every record
constexpr int kUnrecordedChannel = 100;  // a channel no record or computation fills
constexpr float kStaleReading = 7.0F;    // every reading before the step

// The state of a run display in the middle of a replay, every reading stale.
struct Replay {
  Replay() {
    settings::SetStartValues(settings);
    settings.RecordNumber = kFirstRecord;
    config.table[0].ScaleFactor = 10.0F;
    for (int channel = 0; channel < channels::kChannelCount; ++channel) {
      config.table[channel].CurrentReading = kStaleReading;
    }
    EnterRunDisplay(screen, settings);
    const std::span<const std::uint8_t> pixels = screen.Pixels();
    blank_pixels.assign(pixels.begin(), pixels.end());
  }

  // One step with these flags; the log of its reads and points, and where it ended.
  std::vector<std::string> Step(std::int16_t display_due, std::int16_t plot_due, bool with_screen,
                                std::int64_t last_record = kFirstRecord);

  // How far the step has come, as seen from outside, and the flags still raised.
  std::string Progress() const {
    std::string done;
    const auto add = [&done](bool fact, const char* word) {
      if (fact) done += done.empty() ? word : std::string(" ") + word;
    };
    const channels::ChannelTable& table = config.table;
    add(table[kUnrecordedChannel].CurrentReading == 0.0F, "cleared");
    add(settings.RecordNumber == kFirstRecord + 1, "counted");
    add(table[0].CurrentReading == static_cast<float>(kCount), "unpacked");
    add(config.history.At(0, 0) != 0.0F, "computed");
    add(screen.RowText(1).find_first_not_of(' ') != std::string::npos, "shown");
    const std::span<const std::uint8_t> pixels = screen.Pixels();
    add(!std::equal(pixels.begin(), pixels.end(), blank_pixels.begin(), blank_pixels.end()),
        "charted");
    std::string due;
    if (settings.DisplayDue != 0) due += " display";
    if (settings.PlotDue != 0) due += " plot";
    return (done.empty() ? "nothing" : done) + "; due:" + (due.empty() ? " none" : due);
  }

  settings::RunSettings settings;
  channels::ChannelConfiguration config;
  records::ScanState scan;
  io::SilentSpeaker speaker;
  screen::Screen screen;
  std::vector<std::uint8_t> blank_pixels;  // the run display before anything is drawn
  time::VirtualClock clock;
  std::vector<std::string> log;
};

// Logs each read and each point with the step's progress there. The records have channel 0 at
// kCount up to `last`; past it a read fails as at the end of a file.
class Logger final : public RecordSource, public StepPoints {
 public:
  Logger(Replay& replay, std::int64_t last) : replay_(replay), last_(last) {
    record_.counts[0] = kCount;
  }
  const records::DataRecord& Read(std::int64_t number) override {
    Log("read " + std::to_string(number));
    if (number > last_) throw runtime::RuntimeError(runtime::ErrorCode::InputPastEnd);
    return record_;
  }
  void Step() override { Log("step"); }
  void RecordShown(const records::DataRecord& record) override {
    Log(&record == &record_ ? "shown" : "shown another record");
  }

 private:
  void Log(const std::string& point) { replay_.log.push_back(point + ": " + replay_.Progress()); }

  Replay& replay_;
  std::int64_t last_;
  records::DataRecord record_;
};

std::vector<std::string> Replay::Step(std::int16_t display_due, std::int16_t plot_due,
                                      bool with_screen, std::int64_t last_record) {
  settings.DisplayDue = display_due;
  settings.PlotDue = plot_due;
  Logger logger(*this, last_record);
  const ReplayState state{settings, config, scan, speaker, with_screen ? &screen : nullptr, clock};
  ScanStep(state, logger, logger);
  log.push_back("after: " + Progress());
  return log;
}

TEST(ScanStep, EachFlagAsksForItsWorkAndTheMachineStepsBetweenTheStages) {
  const struct {
    const char* what;
    std::int16_t display_due;
    std::int16_t plot_due;
    bool with_screen;
    std::vector<std::string> log;
  } cases[] = {
      {"both due",
       1,
       1,
       true,
       {"read 5: cleared; due: display plot", "step: cleared counted; due: display plot",
        "step: cleared counted unpacked; due: display plot",
        "step: cleared counted unpacked computed; due: display plot",
        "shown: cleared counted unpacked computed shown; due: display plot",
        "step: cleared counted unpacked computed shown; due: plot",
        "after: cleared counted unpacked computed shown charted; due: none"}},
      {"the display alone",
       1,
       0,
       true,
       {"read 5: cleared; due: display", "step: cleared counted; due: display",
        "step: cleared counted unpacked; due: display",
        "step: cleared counted unpacked computed; due: display",
        "shown: cleared counted unpacked computed shown; due: display",
        "step: cleared counted unpacked computed shown; due: none",
        "after: cleared counted unpacked computed shown; due: none"}},
      {"the plot alone: the chart of the values there are, no record read",
       0,
       1,
       true,
       {"step: nothing; due: plot", "after: charted; due: none"}},
      {"nothing due: one step point all the same",
       0,
       0,
       true,
       {"step: nothing; due: none", "after: nothing; due: none"}},
      {"no screen: computed, nothing drawn, both flags taken",
       1,
       1,
       false,
       {"read 5: cleared; due: display plot", "step: cleared counted; due: display plot",
        "step: cleared counted unpacked; due: display plot",
        "step: cleared counted unpacked computed; due: display plot",
        "shown: cleared counted unpacked computed; due: display plot",
        "step: cleared counted unpacked computed; due: plot",
        "after: cleared counted unpacked computed; due: none"}},
      {"a flag other than 1 asks for nothing and stays",
       -1,
       2,
       true,
       {"step: nothing; due: display plot", "after: nothing; due: display plot"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Replay().Step(c.display_due, c.plot_due, c.with_screen), c.log);
  }
}

// A record that cannot be read is not counted and no point is reached; no reading of an earlier
// record is left to be taken for one of this record, and the flags stay for the caller.
TEST(ScanStep, AFailedReadCountsNothingAndLeavesNoStaleReading) {
  Replay replay;
  EXPECT_THROW(replay.Step(1, 1, true, kFirstRecord - 1), runtime::RuntimeError);
  EXPECT_EQ(replay.log, std::vector<std::string>{"read 5: cleared; due: display plot"});
  EXPECT_EQ(replay.settings.RecordNumber, kFirstRecord);
  EXPECT_EQ(replay.settings.DisplayDue, 1);
  EXPECT_EQ(replay.settings.PlotDue, 1);
  for (int channel = 0; channel < channels::kChannelCount; ++channel) {
    EXPECT_EQ(replay.config.table[channel].CurrentReading, 0.0F) << "channel " << channel;
  }
}

}  // namespace
}  // namespace veltrane::replay
