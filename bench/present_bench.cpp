// SPDX-License-Identifier: MIT
// What one record costs the display: the sample rig's run display (live table and strip chart) is
// redrawn after one more record, then presented by the terminal front-end on a pseudo-terminal of
// 80 x 43 whose other side is read and thrown away. Only the present is timed. The goal: under
// 0.3 ms, so that presenting sixty times a second costs a few percent of a core.
#include <benchmark/benchmark.h>
#include <pty.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>

#include "channels/constants_file.h"
#include "channels/layout/channel_layout.h"
#include "display/live_values.h"
#include "display/strip_chart.h"
#include "platform/frontend/terminal/terminal_front_end.h"
#include "records/scan_computations.h"

namespace {

using veltrane::channels::ChannelConfiguration;

ChannelConfiguration SampleRig() {
  const std::string path = std::string(VELTRANE_EXAMPLES) + "/VTCONS.CON";
  std::ifstream file(path, std::ios::binary);
  if (!file) throw std::runtime_error("cannot read " + path);
  const std::string content{std::istreambuf_iterator<char>(file), {}};
  ChannelConfiguration config;
  config.table = veltrane::channels::ParseConstants(content, "VTCONS.CON");
  return config;
}

// A pseudo-terminal of 80 x 43 whose output is drained by a thread, as a terminal would read it.
class DrainedTerminal {
 public:
  DrainedTerminal() {
    winsize size{};
    size.ws_row = 43;
    size.ws_col = 80;
    if (openpty(&master_, &slave_, nullptr, nullptr, &size) != 0)
      throw std::runtime_error("openpty failed");
    drain_ = std::thread([fd = master_] {
      char buffer[1 << 16];
      while (read(fd, buffer, sizeof buffer) > 0) {
      }
    });
    input_ = fdopen(dup(slave_), "r");
    output_ = fdopen(dup(slave_), "w");
  }
  ~DrainedTerminal() {
    std::fclose(input_);
    std::fclose(output_);
    close(slave_);
    close(master_);
    drain_.join();
  }
  // Every present draws: the drawing is what is measured, not the pace.
  veltrane::frontend::terminal::TerminalOptions Options() const {
    return {input_, output_, "xterm-256color", 1e9};
  }

 private:
  int master_ = -1;
  int slave_ = -1;
  std::FILE* input_ = nullptr;
  std::FILE* output_ = nullptr;
  std::thread drain_;
};

// One record's worth of new counts, computed and drawn as the replay draws it.
class RunDisplay {
 public:
  RunDisplay() : config_(SampleRig()) {
    veltrane::settings::SetStartValues(settings_);
    screen_.SetMode(veltrane::screen::Mode::GraphicsColor);
    for (int record = 0; record < veltrane::channels::kHistorySlots; ++record) NextRecord();
  }
  void NextRecord() {
    std::uniform_int_distribution<int> drift(-40, 40);
    for (int channel = 0; channel < veltrane::channels::kConverterInputCount; ++channel) {
      config_.table[channel].CurrentReading = static_cast<float>(2000 * channel + drift(random_));
    }
    veltrane::records::ComputeScanValues(config_, scan_, settings_, speaker_);
    veltrane::display::ShowLiveValues(screen_, config_, settings_);
    veltrane::display::DrawStripChart(screen_, config_, scan_, settings_, clock_);
  }
  veltrane::screen::Screen& Screen() { return screen_; }

 private:
  ChannelConfiguration config_;
  veltrane::records::ScanState scan_;
  veltrane::settings::RunSettings settings_;
  veltrane::io::SilentSpeaker speaker_;
  veltrane::time::VirtualClock clock_;
  veltrane::screen::Screen screen_;
  std::mt19937 random_{1992};
};

void BM_PresentAfterOneRecord(benchmark::State& state) {
  DrainedTerminal pty;
  veltrane::time::RealClock clock;
  veltrane::frontend::terminal::TerminalFrontEnd front_end(clock, pty.Options());
  RunDisplay display;
  front_end.Present(display.Screen());
  for (auto _ : state) {
    state.PauseTiming();
    display.NextRecord();
    state.ResumeTiming();
    front_end.Present(display.Screen());
  }
  front_end.Restore();
}
BENCHMARK(BM_PresentAfterOneRecord)->Unit(benchmark::kMicrosecond);

}  // namespace
