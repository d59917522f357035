// SPDX-License-Identifier: MIT
// Text from files and command lines on its way to a terminal or a log: a name or a field holding a
// line end, an escape sequence or a NUL must not forge a second message, drive the terminal or cut
// the message short. Every message of both programs passes through here.
#pragma once

#include <string>
#include <string_view>

namespace veltrane::runtime {

// `text` with each control character (C0, DEL, C1) written as \n, \r, \t or \xNN.
std::string EscapedForALine(std::string_view text);

}  // namespace veltrane::runtime
