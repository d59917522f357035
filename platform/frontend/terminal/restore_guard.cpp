// SPDX-License-Identifier: MIT
#include "platform/frontend/terminal/restore_guard.h"

#include <cstdlib>

namespace veltrane::frontend::terminal {

namespace {

void (*g_restore)() = nullptr;
std::terminate_handler g_previous_terminate = nullptr;

// The handler is reset to the default on entry (SA_RESETHAND) and the signal stays blocked while
// it runs, so the raised copy ends the program as soon as the handler returns.
void OnSignal(int signal_number) {
  if (g_restore != nullptr) g_restore();
  std::raise(signal_number);
}

[[noreturn]] void OnTerminate() {
  if (g_restore != nullptr) g_restore();
  if (g_previous_terminate != nullptr) g_previous_terminate();
  std::abort();
}

}  // namespace

RestoreGuard::RestoreGuard(void (*restore)()) {
  g_restore = restore;
  struct sigaction action = {};
  action.sa_handler = OnSignal;
  action.sa_flags = static_cast<int>(SA_RESETHAND);  // an unsigned bit in an int field
  sigemptyset(&action.sa_mask);
  for (std::size_t i = 0; i < std::size(runtime::kEndingSignals); ++i) {
    sigaction(runtime::kEndingSignals[i], nullptr, &previous_[i]);
    // A signal the program was started to ignore (nohup) stays ignored.
    if (previous_[i].sa_handler != SIG_IGN) sigaction(runtime::kEndingSignals[i], &action, nullptr);
  }
  previous_terminate_ = std::set_terminate(OnTerminate);
  g_previous_terminate = previous_terminate_;
}

RestoreGuard::~RestoreGuard() {
  for (std::size_t i = 0; i < std::size(runtime::kEndingSignals); ++i)
    sigaction(runtime::kEndingSignals[i], &previous_[i], nullptr);
  std::set_terminate(previous_terminate_);
  g_restore = nullptr;
  g_previous_terminate = nullptr;
}

}  // namespace veltrane::frontend::terminal
