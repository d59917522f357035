// SPDX-License-Identifier: MIT
// Gives the terminal back on the ways out that skip destructors: every signal that ends the
// program (it then takes its default action, so the program ends as it would have) and
// std::terminate (an exception nobody caught).
#pragma once

#include <csignal>
#include <exception>
#include <iterator>

#include "platform/runtime/ending_signals.h"

namespace veltrane::frontend::terminal {

class RestoreGuard {
 public:
  // `restore` must be safe to call at any moment and more than once. One guard at a time; it is
  // made before the terminal library starts, so the library leaves these signals to us.
  explicit RestoreGuard(void (*restore)());
  ~RestoreGuard();  // the previous handlers come back
  RestoreGuard(const RestoreGuard&) = delete;
  RestoreGuard& operator=(const RestoreGuard&) = delete;

 private:
  struct sigaction previous_[std::size(runtime::kEndingSignals)] = {};
  std::terminate_handler previous_terminate_ = nullptr;
};

}  // namespace veltrane::frontend::terminal
