// SPDX-License-Identifier: MIT
#include "core/menu_definition.h"

#include <utility>

#include "core/menu_table.h"

namespace veltrane::core {

// The sign column keeps widths equal: 5 gives " 5" and -1 gives "-1".
std::string LabelNumber(long value) {
  return value < 0 ? std::to_string(value) : " " + std::to_string(value);
}

std::vector<MenuEntryDefinition> MenuBarEntries(const settings::RunSettings& settings) {
  std::vector<MenuEntryDefinition> entries;
  for (const MenuEntry& entry : MenuTable()) {
    std::string label = entry.label;
    // Values are read now; entries already returned do not follow later changes of the settings.
    if (entry.value) label += entry.value(settings);
    entries.push_back(
        {entry.place.menu, entry.place.item, std::move(label), entry.access_position});
  }
  return entries;
}

std::array<int, 7> MenuColours(int monitor_mode) {
  // Each mode other than kColorMonitor gets the monochrome set below.
  if (monitor_mode == settings::kColorMonitor) return {0, 7, 4, 8, 15, 0, 12};
  return {0, 7, 15, 8, 7, 0, 15};
}

}  // namespace veltrane::core
