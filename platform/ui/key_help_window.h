// SPDX-License-Identifier: MIT
// F1's window: the keys of the place the operator is in, the keys of every place, and the options
// the program was started with, drawn over the screen until the caller closes it.
#pragma once

#include <string>
#include <vector>

#include "platform/screen/screen.h"
#include "platform/ui/colours.h"
#include "platform/ui/key_help.h"
#include "platform/ui/window.h"

namespace veltrane::ui {

class KeyHelpWindow {
 public:
  // `started_with` are UTF-8 lines (the options, where the live view listens); characters code
  // page 437 lacks show as "?".
  KeyHelpWindow(screen::Screen& screen, KeyPlace place,
                const std::vector<std::string>& started_with, ColourScheme scheme);

 private:
  Window window_;
};

}  // namespace veltrane::ui
