#include "core/menu_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

namespace veltrane::core {
namespace {

// The items whose choice runs only the command tail: the bar shows them, nothing is behind them.
constexpr std::array<MenuPlace, 2> kTailOnly = {{{kAnalyzeMenu, 1}, {kSetDacMenu, 3}}};

TEST(MenuTable, EveryItemRunsACommandOrOnlyTheTail) {
  for (const MenuEntry& entry : MenuTable()) {
    SCOPED_TRACE(entry.label);
    const bool title = entry.place.item == 0;
    const bool tail_only = std::ranges::find(kTailOnly, entry.place) != kTailOnly.end();
    EXPECT_EQ(static_cast<bool>(entry.command), !title && !tail_only);
  }
}

}  // namespace
}  // namespace veltrane::core
