// SPDX-License-Identifier: MIT
// The colour a channel's PlotColor stands for.
#pragma once

#include "settings/run_settings.h"

namespace veltrane::display {

using settings::IsColorMonitor;
using settings::kColorMonitor;

// PlotColor rounded to the nearest colour number, halves to even. A hand-edited constants file can
// hold any number: one outside the 16-bit range raises RuntimeError(Overflow), as setting a colour
// from it always did; one inside it but outside 0..15 is taken modulo 16 by the screen.
int PlotColorNumber(float plot_color);

}  // namespace veltrane::display
