// SPDX-License-Identifier: MIT
// The signals whose default action ends the process and that a handler can catch, short of the
// faults a sanitizer owns: whatever must be undone before the program ends (a temporary file, the
// terminal's modes) is undone on each of these.
#pragma once

#include <csignal>

namespace veltrane::runtime {

inline constexpr int kEndingSignals[] = {SIGHUP,    SIGINT,  SIGQUIT, SIGTERM, SIGPIPE,
                                         SIGALRM,   SIGUSR1, SIGUSR2, SIGXCPU, SIGXFSZ,
                                         SIGVTALRM, SIGPROF, SIGABRT};

}  // namespace veltrane::runtime
