// SPDX-License-Identifier: MIT
// Any bytes as the records of a data file, replayed as the program replays them: each record
// decoded, unpacked and computed, the live table drawn and the strip chart drawn over it. The
// first bytes choose the monitor, the table's plot scales and how often the chart is due.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "fuzz_input.h"
#include "platform/io/speaker.h"
#include "platform/runtime/runtime_error.h"
#include "platform/screen/screen.h"
#include "platform/time/clock.h"
#include "records/data_record.h"
#include "replay/replay_step.h"

namespace {

using namespace veltrane;

constexpr std::size_t kHeaderBytes = 8;
// Enough to fill the history past a chart of columns; more only slows the fuzzer.
constexpr std::size_t kMostRecords = 24;

class FuzzRecords final : public replay::RecordSource {
 public:
  FuzzRecords(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  const records::DataRecord& Read(std::int64_t number) override {
    records::DataRecordBytes bytes{};
    const auto start = static_cast<std::size_t>(number - 1) * records::kDataRecordLength;
    if (start < size_)
      std::memcpy(bytes.data(), data_ + start, std::min(bytes.size(), size_ - start));
    records::DecodeDataRecord(bytes, record_);
    return record_;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  records::DataRecord record_;
};

float FloatAt(const std::uint8_t* header, int at) {
  std::int16_t raw = 0;
  std::memcpy(&raw, header + at, sizeof raw);
  return static_cast<float>(raw) / 16.0F;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < kHeaderBytes) return 0;
  const std::uint8_t* header = data;
  settings::RunSettings settings;
  settings::SetStartValues(settings);
  settings.MonitorMode = (header[0] & 1) != 0 ? settings::kColorMonitor : 0;
  const int plot_every = header[1] % 4 + 1;
  channels::ChannelConfiguration config;
  for (int channel = 0; channel < channels::kChannelCount; ++channel) {
    channels::ChannelRecord& row = config.table[channel];
    row.ScaleFactor = FloatAt(header, 2);
    row.PlotCenter = FloatAt(header, 4);
    row.PlotFullScale = FloatAt(header, 6);
    row.PlotColor = static_cast<float>((channel + header[0]) % 16);
  }
  records::ScanState scan;
  io::SilentSpeaker speaker;
  screen::Screen screen;
  time::VirtualClock clock;
  const replay::ReplayState state{settings, config, scan, speaker, &screen, clock};
  replay::EnterRunDisplay(screen, settings);
  FuzzRecords records(data + kHeaderBytes, size - kHeaderBytes);
  replay::StepPoints points;
  const std::size_t count =
      std::max<std::size_t>(1, (size - kHeaderBytes) / records::kDataRecordLength);
  try {
    replay::DrawRunDisplay(state);
    for (std::size_t record = 0; record < count && record < kMostRecords; ++record) {
      settings.DisplayDue = 1;
      settings.PlotDue =
          static_cast<std::int16_t>(record % static_cast<std::size_t>(plot_every) == 0);
      replay::ScanStep(state, records, points);
    }
  } catch (const runtime::RuntimeError&) {
    // An overflow in the computation is the runtime's error, which the program reports.
  }
  return 0;
}
