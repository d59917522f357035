// SPDX-License-Identifier: MIT
// The colours by name, as the operator chooses them.
#pragma once

#include <array>

namespace veltrane::settings {

// The 16 names the colour chooser offers; entry k (1-based) names colour k - 1.
inline constexpr std::array<const char*, 16> kColorNames = {
    "Black",     "Blue",          "Green",  "Cyan",        "Red",         "Magenta",
    "Brown",     "DoNotUse",      "Gray",   "Light Blue",  "Light Green", "Light Cyan",
    "Light Red", "Light Magenta", "Yellow", "Bright White"};

}  // namespace veltrane::settings
