// SPDX-License-Identifier: MIT
// The menu bar's one table: every title and item with its label, the value the label shows, its
// access letter and the command a choice of it runs. The bar is built from it and every choice is
// dispatched through it, so an item moves by moving its row.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/program.h"
#include "settings/run_settings.h"

namespace veltrane::core {

// The menus, numbered from the left of the bar.
inline constexpr int kRunMenu = 1;
inline constexpr int kChannelsMenu = 2;
inline constexpr int kJobsMenu = 3;
inline constexpr int kOutputMenu = 4;
inline constexpr int kAnalyzeMenu = 5;
inline constexpr int kSetDacMenu = 6;
inline constexpr int kWorkSetMenu = 7;

// A place on the bar; item 0 is the menu's title.
struct MenuPlace {
  int menu = 0;
  int item = 0;
  friend bool operator==(const MenuPlace&, const MenuPlace&) = default;
};

// The items the program names outside the table.
inline constexpr MenuPlace kSaveConstantsItem{kChannelsMenu, 1};
inline constexpr MenuPlace kModifyConstantsItem{kChannelsMenu, 2};

using MenuCommand = std::function<void(Program&)>;
using LabelValue = std::function<std::string(const settings::RunSettings&)>;

struct MenuEntry {
  MenuPlace place;
  const char* label = "";
  LabelValue value;         // appended to the label; empty where the label shows no value
  int access_position = 1;  // 1-based position of the access letter in the label
  MenuCommand command;      // empty for the titles
};

// The entries in the order the bar defines them.
const std::vector<MenuEntry>& MenuTable();

// The entry at a place; nullptr where the bar has none.
const MenuEntry* FindMenuEntry(MenuPlace place);

}  // namespace veltrane::core
