// SPDX-License-Identifier: MIT
#include "settings/run_settings.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

namespace veltrane::settings {
namespace {

// Checks that the start values give RefrigPwr exactly the bits of 2.0065F; comparing patterns
// instead of numbers lets no rounding difference through.
TEST(RunSettings, RefrigeratorPowerStartsAtItsBitPattern) {
  RunSettings settings;
  SetStartValues(settings);
  EXPECT_EQ(std::bit_cast<std::uint32_t>(settings.RefrigPwr), 0x40006A7FU);
  EXPECT_EQ(std::bit_cast<std::uint32_t>(settings.RefrigPwr),
            std::bit_cast<std::uint32_t>(2.0065F));
}

}  // namespace
}  // namespace veltrane::settings
