// SPDX-License-Identifier: MIT
#include "records/plot_history_file.h"

#include <gtest/gtest.h>

#include "platform/runtime/runtime_error.h"
#include "support/temp_directory.h"

namespace veltrane::records {
namespace {

using channels::kDisplayedChannelCount;
using channels::kHistorySlots;
using channels::ValueHistory;

// Takes a history out to LEV.DAT and back, and checks the text between the two. The fixture maps
// drive C to a temporary directory and makes it the current one, so file names without a directory
// resolve there. Some tests go through numbers_ to the disk with save and restore, others build or
// parse the text in memory. The layout they hold to is one value a line, 72 channels of 221 slots,
// 15912 in all.
class PlotHistoryFile : public ::testing::Test {
 protected:
  PlotHistoryFile() {
    drives_.Map('C', dir_.Path());
    std::filesystem::current_path(dir_.Path());
  }
  // This body runs before the members are destroyed, so the process has left the temporary
  // directory by the time dir_ goes.
  ~PlotHistoryFile() override { std::filesystem::current_path(saved_cwd_); }

  // Initialized before the constructor body changes the current directory, so it holds the one to
  // go back to.
  std::filesystem::path saved_cwd_ = std::filesystem::current_path();
  veltrane::testing::TempDirectory dir_;
  files::DriveMap drives_;
  files::FileNumbers numbers_{drives_};
};

TEST_F(PlotHistoryFile, SavedHistoryRestoresExactlyToSevenDigits) {
  ValueHistory history;
  for (int channel = 0; channel < kDisplayedChannelCount; ++channel) {
    for (int slot = 0; slot < kHistorySlots; ++slot) {
      // Quarter steps from -300 to 17505 need no more than seven digits, so these values survive
      // the trip through text unchanged.
      history.At(channel, slot) = static_cast<float>(channel * 1000 + slot) / 4.0F - 300.0F;
    }
  }
  history.At(3, 4) = 0.123456789F;
  SaveValueHistory(history, numbers_);

  const std::string content = dir_.Read("LEV.DAT");
  EXPECT_EQ(std::count(content.begin(), content.end(), '\n'), 15912);
  // The first two values are 0 / 4 - 300 = -300 and 1 / 4 - 300 = -299.75.
  EXPECT_EQ(content.substr(0, 9), "-300\r\n-29");

  ValueHistory restored;
  RestoreValueHistory(restored, numbers_);
  // The expected copy takes the seven-digit rounding of the value saved above; the other slots
  // must match as they were.
  history.At(3, 4) = 0.1234568F;
  EXPECT_EQ(restored, history);
  EXPECT_FALSE(numbers_.IsOpen(kPlotHistoryFileNumber));
}

TEST_F(PlotHistoryFile, LineKHoldsChannelKDiv221SlotKMod221) {
  ValueHistory history;
  history.At(1, 0) = 7.0F;      // line 221
  history.At(71, 220) = -2.5F;  // the last line
  const std::string content = PlotHistoryContent(history);
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < content.size();) {
    const std::size_t end = content.find("\r\n", at);
    lines.push_back(content.substr(at, end - at));
    at = end + 2;
  }
  ASSERT_EQ(lines.size(), 15912U);
  EXPECT_EQ(lines[220], "0");
  EXPECT_EQ(lines[221], "7");
  EXPECT_EQ(lines[15911], "-2.5");
}

TEST_F(PlotHistoryFile, AcceptsSeveralValuesOnALine) {
  std::string content = "1,2, 3\r\n";
  // Starts at 3 because the first line already holds three values, which makes 15912 values on
  // fewer lines.
  for (int i = 3; i < kDisplayedChannelCount * kHistorySlots; ++i) content += "4\r\n";
  const ValueHistory history = ParsePlotHistory(content, "LEV.DAT");
  EXPECT_EQ(history.At(0, 0), 1.0F);
  EXPECT_EQ(history.At(0, 1), 2.0F);
  EXPECT_EQ(history.At(0, 2), 3.0F);
  EXPECT_EQ(history.At(71, 220), 4.0F);
}

TEST_F(PlotHistoryFile, AFailedRestoreKeepsTheHistory) {
  ValueHistory history;
  history.At(2, 2) = 5.0F;
  const ValueHistory before = history;
  EXPECT_THROW(RestoreValueHistory(history, numbers_), runtime::RuntimeError);  // no LEV.DAT yet
  // Written in lower case although the program's name for it is LEV.DAT: the restore has to find
  // it all the same.
  dir_.Write("lev.dat", "1\r\n2\r\n");
  try {
    RestoreValueHistory(history, numbers_);
    FAIL() << "a short file was accepted";
  } catch (const runtime::RuntimeError& error) {
    EXPECT_EQ(error.Code(), runtime::ErrorCode::InputPastEnd);
    EXPECT_EQ(error.Line(), 3);
  }
  // The 1 and 2 read before the error must not have reached the history.
  EXPECT_EQ(history, before);
}

}  // namespace
}  // namespace veltrane::records
