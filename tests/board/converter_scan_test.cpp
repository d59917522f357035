// SPDX-License-Identifier: MIT
// A scan of the 64 inputs: each read as many times as asked, the readings averaged to a count.
#include "board/converter_scan.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "board/ports/registers.h"
#include "board_fixture.h"
#include "scripted_converter.h"

namespace veltrane::board {
namespace {

// Checks the averaging alone and then the whole scan. MeanCount is given sums and counts directly,
// including negative sums and the ends of the 16-bit range. ScanConverterInputs runs against a
// scripted converter that hands out its words in order, so the averages show which readings went
// to which input, while the port trace shows how many conversions were made and for which
// channels.
TEST(MeanCount, RoundsToTheNearestCountHalvesToEven) {
  struct Case {
    std::int64_t sum;
    std::int64_t count;
    std::int16_t mean;
  };
  // Halves go to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4, with the same on the
  // negative side. Other values go to the nearest count, so 11 / 4 = 2.75 gives 3 and -2 / 3 gives
  // -1. The sum of a hundred full-scale readings, 3276700, needs more than 16 bits although its
  // mean fits.
  const Case cases[] = {{5, 2, 2},
                        {7, 2, 4},
                        {-5, 2, -2},
                        {-7, 2, -4},
                        {11, 4, 3},
                        {9, 4, 2},
                        {-1, 3, 0},
                        {-2, 3, -1},
                        {-32767L * 3, 3, -32767},
                        {32767L * 100, 100, 32767},
                        {0, 1, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(MeanCount(c.sum, c.count), c.mean) << c.sum << " / " << c.count;
  }
}

class ConverterScan : public BoardFixture {};

TEST_F(ConverterScan, ReadsEveryInputAsOftenAsAskedInTurnAndAverages) {
  // Readings 10, 11, 13 for every input in turn: a mean of 11.33, read as 11.
  std::vector<std::uint16_t> words;
  // The three words of an input stand together because the scan takes all samples of one input
  // before it moves on. Any other order would mix readings of different inputs and shift the
  // means.
  for (int channel = 0; channel < 64; ++channel) {
    for (const int reading : {10 + channel, 11 + channel, 13 + channel})
      words.push_back(ScriptedConverter::WordOf(reading));
  }
  ScriptedConverter board(words);
  Plug(board);
  const ScanCounts counts = ScanConverterInputs(state_, machine_, 3);
  for (int channel = 0; channel < 64; ++channel)
    EXPECT_EQ(counts[static_cast<std::size_t>(channel)], 11 + channel) << channel;
  std::vector<std::uint8_t> selects;
  for (const ports::PortAccess& access : Accesses()) {
    // The select written before the data is 0x10, the same byte as input 0's own select, so this
    // filter drops both. That leaves three selects for each of inputs 1 to 63, 189 in all,
    // beginning with 0x11.
    if (access.direction == ports::PortDirection::Write && access.port == ports::kAdcSelectPort &&
        access.value != ports::kAdcSelectBeforeData)
      selects.push_back(access.value);
  }
  ASSERT_EQ(selects.size(), 64U * 3U - 3U) << "input 0's select is the value written before data";
  EXPECT_EQ(selects.front(), 0x11);
  EXPECT_EQ(selects.back(), 0x8F);
}

TEST_F(ConverterScan, FewerThanOneSampleReadsEachInputOnce) {
  ScriptedConverter board({ScriptedConverter::WordOf(7)});
  Plug(board);
  for (const int samples : {0, -5}) {
    trace_.Clear();
    const ScanCounts counts = ScanConverterInputs(state_, machine_, samples);
    EXPECT_TRUE(std::all_of(counts.begin(), counts.end(), [](std::int16_t c) { return c == 7; }));
    // Each conversion writes one start, so 64 starts mean one reading per input, for 0 samples and
    // for -5 alike.
    const auto starts = std::count_if(Accesses().begin(), Accesses().end(), [](const auto& a) {
      return a.direction == ports::PortDirection::Write && a.port == ports::kAdcStartPort;
    });
    EXPECT_EQ(starts, 64) << samples;
  }
}

}  // namespace
}  // namespace veltrane::board
