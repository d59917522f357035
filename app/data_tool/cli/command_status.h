// SPDX-License-Identifier: MIT
// The exit statuses of veltrane-data, and how a command's failure becomes one line on standard
// error.
#pragma once

#include <csignal>
#include <functional>

namespace veltrane::app::cli {

inline constexpr int kDataError = 1;  // a file that cannot be read or written, data that is refused
inline constexpr int kUsageError = 2;  // the command line itself
// Standard output's reader went away (`| head -1`): the status a shell gives cat or grep cut short
// the same way, so that `set -o pipefail` tells a cut output from a whole one.
inline constexpr int kClosedPipe = 128 + SIGPIPE;

// Runs `command`; a failure it throws is told on standard error and becomes the status.
int RunReported(const std::function<void()>& command);

// Tells a command line the option parser let through but the command refuses.
int UsageError(const char* message);

}  // namespace veltrane::app::cli
