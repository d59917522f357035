// SPDX-License-Identifier: MIT
// The tool's messages on standard error: one line each, whatever the names in them hold. A file
// name with a line end or an escape sequence in it must not forge a second message or drive the
// terminal.
#pragma once

#include <string_view>

namespace veltrane::batch {

// "veltrane-data: TEXT" and "veltrane-data: warning: TEXT" on standard error, escaped
// (runtime::EscapedForALine).
void PrintMessage(std::string_view text);
void PrintWarning(std::string_view text);

}  // namespace veltrane::batch
