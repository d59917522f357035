// SPDX-License-Identifier: MIT
#include "tables/count_texts.h"

#include <gtest/gtest.h>

#include <charconv>
#include <string>
#include <thread>
#include <vector>

#include "records/scan_computations.h"

namespace veltrane::tables {
namespace {

std::string ShortestOf(float value) {
  char text[32];
  return {text, std::to_chars(text, text + sizeof text, value).ptr};
}

// Constants whose values print in texts of every length, the longest (15 bytes) included; some
// channels share their constants, and two differ only in the sign of a zero offset (count 0 gives
// -0 with the one and 0 with the other).
channels::ChannelTable VariedTable() {
  channels::ChannelTable table;
  table[0].ScaleFactor = 10.0F;
  table[1].ScaleFactor = 10.0F;
  table[1].OffsetVolts = 0.01F;
  table[2].ScaleFactor = -3.4e38F;
  table[3].OffsetVolts = 1.00001035e-36F;  // every count: -1.00001035e-36
  table[4].ScaleFactor = 1e-30F;
  table[5].ScaleFactor = 123456.79F;
  table[5].OffsetVolts = -7.0F;
  table[6] = table[1];
  table[7].ScaleFactor = -10.0F;
  table[8].ScaleFactor = -10.0F;
  table[8].OffsetVolts = -0.0F;
  return table;
}

TEST(CountTexts, EveryCountPrintsTheValueItsConstantsGive) {
  const channels::ChannelTable table = VariedTable();
  const std::vector<int> channels = {0, 1, 2, 3, 4, 5, 6, 7, 8};
  const CountTexts texts(table, channels);
  for (int pass = 0; pass < 2; ++pass) {  // the first pass fills the entries, the second reads them
    for (const int channel : channels) {
      for (int count = -32768; count <= 32767; ++count) {
        CsvWriter row;
        texts.Write(channel, static_cast<std::int16_t>(count), row);
        row.EndRow();
        const float value = records::EngineeringValue(static_cast<float>(count), table[channel]);
        ASSERT_EQ(row.Buffered(), ShortestOf(value) + "\r\n")
            << "channel " << channel << " count " << count << " pass " << pass;
      }
    }
  }
}

TEST(CountTexts, ThreadsFillingTheSameEntriesAllReadTheSameTexts) {
  const channels::ChannelTable table = VariedTable();
  const CountTexts texts(table, {1});
  std::vector<std::string> printed(4);
  std::vector<std::thread> threads;
  for (std::string& text : printed) {
    threads.emplace_back([&texts, &text] {
      CsvWriter rows;
      for (int count = -32768; count <= 32767; count += 7) {
        texts.Write(1, static_cast<std::int16_t>(count), rows);
      }
      text = rows.Buffered();
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (const std::string& text : printed) EXPECT_EQ(text, printed[0]);
  CsvWriter alone;
  const CountTexts fresh(table, {1});
  for (int count = -32768; count <= 32767; count += 7) {
    fresh.Write(1, static_cast<std::int16_t>(count), alone);
  }
  EXPECT_EQ(printed[0], alone.Buffered());
}

}  // namespace
}  // namespace veltrane::tables
