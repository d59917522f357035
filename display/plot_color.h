// SPDX-License-Identifier: MIT
// The colour a channel's PlotColor stands for.
#pragma once

#include <string>

#include "channels/constants_file.h"
#include "platform/runtime/runtime_error.h"
#include "settings/run_settings.h"

namespace veltrane::display {

using settings::IsColorMonitor;
using settings::kColorMonitor;

// PlotColor rounded to the nearest colour number, halves to even. A hand-edited constants file can
// hold any number: one outside the 16-bit range raises RuntimeError(Overflow), as setting a colour
// from it always did; one inside it but outside 0..15 is taken modulo 16 by the screen.
int PlotColorNumber(float plot_color);

// A plot colour too large for a colour number: the Overflow names the constants file and the
// channel, so that the operator knows which colour to mend.
class PlotColorOverflow : public runtime::RuntimeError {
 public:
  PlotColorOverflow(const std::string& file_name, int line, int channel, float plot_color);
  int Channel() const { return channel_; }
  float PlotColor() const { return plot_color_; }

 private:
  int channel_;
  float plot_color_;
};

// The colour number of a channel of the table in use; raises PlotColorOverflow.
int ChannelColorNumber(const channels::ChannelConfiguration& config, int channel);

}  // namespace veltrane::display
