// SPDX-License-Identifier: MIT
// Loading and writing a whole constants file, as GetConstants and SaveConstants do.
#include <benchmark/benchmark.h>

#include <string>

#include "channels/constants_file.h"

namespace {

using veltrane::channels::ChannelTable;
using veltrane::channels::kChannelCount;
using veltrane::channels::kSlotCount;

// Times both directions between a channel table and its file text, each from the made-up table
// built here before the timed loop, so that only the conversion is measured.
ChannelTable RigTable() {
  ChannelTable table;
  for (int channel = 0; channel < kChannelCount; ++channel) {
    table[channel].ShortSymbolName = "CH" + std::to_string(channel);
    table[channel].LongSymbolName = "Channel number " + std::to_string(channel) + ", rig sensor";
    for (int slot = 0; slot < kSlotCount; ++slot) {
      // Gives values of both signs and varied fractions: channel 2, slot 1 holds 1.462 - 1.37,
      // about 0.092, and channel 0, slot 1 holds -1.37.
      table[channel].Slot(slot) =
          static_cast<float>(channel) * 0.731F - static_cast<float>(slot) * 1.37F;
    }
  }
  return table;
}

void BM_ConstantsFileContent(benchmark::State& state) {
  const ChannelTable table = RigTable();
  for (auto _ : state) benchmark::DoNotOptimize(veltrane::channels::ConstantsFileContent(table));
}
BENCHMARK(BM_ConstantsFileContent);

void BM_ParseConstants(benchmark::State& state) {
  // The text comes from the writer itself, so the parser is timed on the form the writer produces.
  const std::string content = veltrane::channels::ConstantsFileContent(RigTable());
  for (auto _ : state)
    benchmark::DoNotOptimize(veltrane::channels::ParseConstants(content, "RIG.CON"));
}
BENCHMARK(BM_ParseConstants);

}  // namespace
