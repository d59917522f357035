// SPDX-License-Identifier: MIT
// The message box through SDL, which needs no window of the program's own.
#include "platform/frontend/window/failure_box.h"

#include <SDL.h>

namespace veltrane::frontend::window {

void ShowFailureBox(const std::string& message) {
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "veltrane", message.c_str(), nullptr);
}

}  // namespace veltrane::frontend::window
