// SPDX-License-Identifier: MIT
// One table for the colour monitor, one for the monochrome one, in the order of Role.
#include "platform/ui/colours.h"

#include <array>
#include <cstddef>

namespace veltrane::ui {

namespace {

constexpr std::size_t kRoles = 6;

constexpr std::array<Colour, kRoles> kColourTable = {{
    {0, 7},   // DialogText: black on light grey
    {0, 7},   // DialogFrame
    {15, 7},  // Highlight: bright white brackets
    {15, 1},  // Focus: bright white on blue
    {15, 1},  // ListCursor
    {8, 0},   // Shadow: dark grey on black
}};

constexpr std::array<Colour, kRoles> kMonochromeTable = {{
    {0, 7},   // DialogText: reverse video
    {0, 7},   // DialogFrame
    {15, 7},  // Highlight: intense
    {7, 0},   // Focus: normal video stands out of the reverse window
    {7, 0},   // ListCursor
    {8, 0},   // Shadow
}};

}  // namespace

Colour ColourOf(Role role, ColourScheme scheme) {
  const auto index = static_cast<std::size_t>(role);
  return scheme == ColourScheme::Monochrome ? kMonochromeTable[index] : kColourTable[index];
}

}  // namespace veltrane::ui
