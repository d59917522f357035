// SPDX-License-Identifier: MIT
#include "batch/message_line.h"

#include <cstdio>

#include "platform/runtime/escaped_text.h"

namespace veltrane::batch {

// Both functions pass the escaped text as an argument, not as the format, so a percent sign in a
// name prints as itself.
void PrintMessage(std::string_view text) {
  std::fprintf(stderr, "veltrane-data: %s\n", runtime::EscapedForALine(text).c_str());
}

void PrintWarning(std::string_view text) {
  std::fprintf(stderr, "veltrane-data: warning: %s\n", runtime::EscapedForALine(text).c_str());
}

}  // namespace veltrane::batch
