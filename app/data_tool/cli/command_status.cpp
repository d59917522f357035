// SPDX-License-Identifier: MIT
#include "app/data_tool/cli/command_status.h"

#include <cstdio>
#include <exception>

#include "batch/command_output.h"
#include "batch/message_line.h"
#include "platform/runtime/runtime_error.h"

namespace veltrane::app::cli {

// Turns the way a command ends into an exit status, with failures told on standard error.
// RunReported catches from the particular to the general: a closed pipe gets its own status
// without a message, a RuntimeError is printed with its located text, and other standard
// exceptions with what().
int RunReported(const std::function<void()>& command) {
  try {
    command();
    return 0;
  } catch (const batch::ClosedPipe&) {
    return kClosedPipe;
  } catch (const runtime::RuntimeError& error) {
    batch::PrintMessage(error.Located());
  } catch (const std::exception& error) {
    batch::PrintMessage(error.what());
  }
  return kDataError;
}

int UsageError(const char* message) {
  std::fprintf(stderr, "veltrane-data: %s (try --help)\n", message);
  return kUsageError;
}

}  // namespace veltrane::app::cli
