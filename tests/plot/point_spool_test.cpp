// SPDX-License-Identifier: MIT
// The spool gives back every row in its order, bit for bit, whether the rows stayed in its buffer
// or went on to the file, and leaves nothing in the directory.
#include "plot/point_spool.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "support/temp_directory.h"

namespace veltrane::plot {
namespace {

constexpr std::size_t kValues = 3;
constexpr std::size_t kBufferRows = 3;

struct Row {
  std::uint64_t x;
  std::vector<std::uint32_t> values;
  bool operator==(const Row&) const = default;
};

Row RowOf(double x, std::span<const float> values) {
  Row row{std::bit_cast<std::uint64_t>(x), {}};
  for (const float value : values) row.values.push_back(std::bit_cast<std::uint32_t>(value));
  return row;
}

TEST(PointSpool, GivesBackEveryRowInItsOrderAndLeavesNothingBehind) {
  const testing::TempDirectory directory;
  ::setenv("TMPDIR", directory.Path().c_str(), 1);
  // None, within the buffer, filling it, one past, several buffers and a part.
  for (const int rows : {0, 1, 3, 4, 6, 10}) {
    SCOPED_TRACE(rows);
    PointSpool spool(kValues, kBufferRows * (kValues + 2) * sizeof(float));
    std::vector<Row> written;
    for (int i = 0; i < rows; ++i) {
      const double x = 694252800.0 + i * 60.0 + 1.0 / 3.0;  // every bit of the double counts
      const float values[kValues] = {static_cast<float>(i) * 0.1F, -static_cast<float>(i),
                                     i % 2 == 0 ? NAN : 1e38F};
      spool.Append(x, values);
      written.push_back(RowOf(x, values));
    }
    std::vector<Row> read;
    spool.ReadBack(
        [&](double x, std::span<const float> values) { read.push_back(RowOf(x, values)); });
    EXPECT_EQ(read, written);
    EXPECT_TRUE(std::filesystem::is_empty(directory.Path()));
  }
  ::unsetenv("TMPDIR");
}

}  // namespace
}  // namespace veltrane::plot
