// SPDX-License-Identifier: MIT
// A failure told in a message box: for an operator who started the window from a desktop, where
// the error output goes nowhere anyone looks.
#pragma once

#include <string>

namespace veltrane::frontend::window {

// Shows `message` in a message box titled "veltrane" and waits until it is closed. Does nothing
// where no box can be shown (no display).
void ShowFailureBox(const std::string& message);

}  // namespace veltrane::frontend::window
