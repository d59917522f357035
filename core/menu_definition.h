// SPDX-License-Identifier: MIT
// The menu bar's titles and items with their labels composed from the current settings, and the
// bar's colours.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "settings/run_settings.h"

namespace veltrane::core {

struct MenuEntryDefinition {
  int menu = 0;  // 1..7
  int item = 0;  // 0 is the menu's title
  std::string label;
  int access_position = 1;  // 1-based position of the access letter in the label
};

// The menu table's entries in its order, labels with their values appended.
std::vector<MenuEntryDefinition> MenuBarEntries(const settings::RunSettings& settings);

// The seven menu colours: normal fg, normal bg, access highlight, disabled fg, cursor fg,
// cursor bg, cursor highlight.
std::array<int, 7> MenuColours(int monitor_mode);

// An integer as a label shows it: a blank before 0 and positive values, "-" before negatives.
std::string LabelNumber(long value);

}  // namespace veltrane::core
