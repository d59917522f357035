// SPDX-License-Identifier: MIT
#include "core/menu_table.h"

#include <gtest/gtest.h>

namespace veltrane::core {
namespace {

// Every item runs a command, those with nothing behind them too (they say so); no title does.
TEST(MenuTable, EveryItemRunsACommand) {
  for (const MenuEntry& entry : MenuTable()) {
    SCOPED_TRACE(entry.label);
    EXPECT_EQ(static_cast<bool>(entry.command), entry.place.item != 0);
  }
}

}  // namespace
}  // namespace veltrane::core
