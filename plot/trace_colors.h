// SPDX-License-Identifier: MIT
// The colours traces are drawn in on a white page.
#pragma once

#include "platform/picture/screen_picture.h"

namespace veltrane::plot {

// The EGA colour of a channel's PlotColor where it reads well on white; the pale ones (yellow,
// white, light grey, light green, light cyan) give way to their dark counterparts, and to dark
// grey where that is pale too. A PlotColor outside the 16-bit range draws in black.
picture::Rgb TraceColor(float plot_color);

// Contrast against white, from 1 (white) to 21 (black), by relative luminance.
double ContrastOnWhite(picture::Rgb color);

}  // namespace veltrane::plot
