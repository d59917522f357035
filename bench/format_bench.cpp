// SPDX-License-Identifier: MIT
// Speed of the runtime's text forms: number text for files, the shortest text of exports, the live
// table's and the legend's masks, and reading numbers back.
#include <benchmark/benchmark.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "platform/format/number_text.h"
#include "platform/format/print_mask.h"
#include "platform/format/text_to_number.h"

namespace {

using veltrane::format::NumberText;
using veltrane::format::PrintMask;

constexpr std::size_t kValueCount = 4096;

// Magnitudes from 10^-9 to 10^9 of either sign, with some whole numbers and zeros among them.
std::vector<float> SpreadOfValues() {
  std::mt19937 random(1992);
  std::uniform_real_distribution<float> exponent(-9.0F, 9.0F);
  std::vector<float> values;
  for (std::size_t i = 0; i < kValueCount; ++i) {
    float value = std::pow(10.0F, exponent(random)) * ((random() & 1U) != 0 ? -1.0F : 1.0F);
    if (i % 8 == 0) value = std::round(value);
    values.push_back(value);
  }
  return values;
}

// Singles of every finite bit pattern alike: all exponents, mostly 8 or 9 significant digits.
std::vector<float> AnySingles() {
  std::mt19937 random(4096);
  std::vector<float> values;
  while (values.size() < kValueCount) {
    const float value = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
    if (std::isfinite(value)) values.push_back(value);
  }
  return values;
}

// What the live table shows: engineering values mostly within the field, a few too wide for it.
std::vector<double> LiveValues() {
  std::mt19937 random(2024);
  std::uniform_real_distribution<float> value(-150.0F, 1100.0F);
  std::vector<double> values;
  for (std::size_t i = 0; i < kValueCount; ++i)
    values.push_back(static_cast<double>(value(random)));
  return values;
}

void BM_NumberText(benchmark::State& state) {
  const std::vector<float> values = SpreadOfValues();
  std::size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(NumberText(values[i++ % kValueCount]));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_NumberText);

void WriteShortestTexts(benchmark::State& state, const std::vector<float>& values) {
  char text[veltrane::format::kShortestTextRoom];
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(veltrane::format::WriteShortestText(values[i++ % kValueCount], text));
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_ShortestText(benchmark::State& state) { WriteShortestTexts(state, SpreadOfValues()); }
BENCHMARK(BM_ShortestText);

void BM_ShortestTextAnyBits(benchmark::State& state) { WriteShortestTexts(state, AnySingles()); }
BENCHMARK(BM_ShortestTextAnyBits);

void BM_LiveValueMask(benchmark::State& state) {
  const PrintMask mask("###.####");
  const std::vector<double> values = LiveValues();
  std::size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(mask.Format(values[i++ % kValueCount]));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LiveValueMask);

void BM_LegendMask(benchmark::State& state) {
  const PrintMask mask("Sc###.### Off###.###");
  const std::vector<double> values = LiveValues();
  std::size_t i = 0;
  for (auto _ : state) {
    const double pair[] = {values[i % kValueCount], values[(i + 1) % kValueCount]};
    benchmark::DoNotOptimize(mask.Format(pair));
    i += 2;
  }
  state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_LegendMask);

void BM_ParseNumber(benchmark::State& state) {
  std::vector<std::string> texts;
  for (const float value : SpreadOfValues()) texts.push_back(NumberText(value));
  std::size_t i = 0;
  for (auto _ : state)
    benchmark::DoNotOptimize(veltrane::format::ParseNumber(texts[i++ % kValueCount]));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ParseNumber);

}  // namespace
