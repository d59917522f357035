// SPDX-License-Identifier: MIT
#include "core/menu_definition.h"

#include <gtest/gtest.h>

#include <map>

namespace veltrane::core {
namespace {

// Builds the menu bar's entries from run settings and checks their label texts, access positions
// and number, then the colour sets for given monitor modes. The entries are keyed by menu and item
// number, so a test can ask for one without relying on the order of the list. A pair that occurs
// twice would keep its last entry here. Settings must be filled before this call, since the labels
// carry their values as text.
std::map<std::pair<int, int>, MenuEntryDefinition> ByPair(const settings::RunSettings& settings) {
  std::map<std::pair<int, int>, MenuEntryDefinition> entries;
  for (const auto& entry : MenuBarEntries(settings)) entries[{entry.menu, entry.item}] = entry;
  return entries;
}

TEST(MenuBarEntries, LabelsShowTheStartValues) {
  settings::RunSettings settings;
  settings::SetStartValues(settings);
  settings.DataFileName = "920601.dat";
  auto entries = ByPair(settings);
  const std::map<std::pair<int, int>, std::string> expected = {
      {{3, 1}, "RandomHeatChange-Secs   0"},
      {{3, 10}, "SawTooth               0"},
      {{4, 1}, "Lpt On/Off       0"},
      {{4, 2}, "Floppy On/Off = 920601.dat"},
      {{4, 3}, "Display On/Off   1"},
      {{4, 7}, "AutoTrack On/Off 0"},
      {{7, 1}, "NumberOfSamplesToAverage  100"},
      {{7, 5}, "LptIntervalSet            360"},
      {{7, 6}, "CellBalanceTimeSet        1200"},
      {{1, 10}, "eXit                  "},
      {{6, 3}, "SingleDACLoad-NotWorking "},
  };
  // A pair missing from the menu gets an empty entry from operator[], so it fails as a wrong
  // label.
  for (const auto& [pair, label] : expected) {
    SCOPED_TRACE(label);
    EXPECT_EQ(entries[pair].label, label);
  }
  EXPECT_EQ((entries[std::pair{1, 5}].access_position), 8);
  // Positions count from 1: the X of "eXit" is 2, the T of "SawTooth" 4.
  EXPECT_EQ((entries[std::pair{1, 10}].access_position), 2);
  EXPECT_EQ((entries[std::pair{3, 10}].access_position), 4);
  // Counts a fresh list, not the map, which would merge duplicate pairs and grow by lookups.
  EXPECT_EQ(MenuBarEntries(settings).size(), 48U);
}

TEST(MenuBarEntries, LabelsFollowTheSettings) {
  settings::RunSettings settings;
  settings::SetStartValues(settings);
  settings.LptInterval = 400;
  // The minus sign takes the blank that stands before a positive number, so -5 starts one column
  // left of where 400 has its first digit.
  settings.DisplayInterval = -5;
  settings.RandomHeatSeconds = 1234567;
  auto entries = ByPair(settings);
  EXPECT_EQ((entries[std::pair{7, 5}].label), "LptIntervalSet            400");
  EXPECT_EQ((entries[std::pair{7, 2}].label), "DisplayIntervalSet       -5");
  EXPECT_EQ((entries[std::pair{3, 1}].label),
            "RandomHeatChange-Secs   1234567");  // 31 characters; the bar cuts it
  EXPECT_EQ((entries[std::pair{4, 2}].label), "Floppy On/Off = ");
}

TEST(MenuColours, ColourAndMonochromeSets) {
  EXPECT_EQ(MenuColours(-1), (std::array<int, 7>{0, 7, 4, 8, 15, 0, 12}));
  EXPECT_EQ(MenuColours(0), (std::array<int, 7>{0, 7, 15, 8, 7, 0, 15}));
  // A mode of 3 gets the monochrome set just as 0 does; the colour set is tested with -1.
  EXPECT_EQ(MenuColours(3), MenuColours(0));
}

}  // namespace
}  // namespace veltrane::core
