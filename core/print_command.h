// SPDX-License-Identifier: MIT
// Jobs/PrintMuxLabels: the names of all 128 channels on the printer.
#pragma once

#include "core/program.h"

namespace veltrane::core {

// The whole list is collected and sent as one job; a printer that fails loses nothing of the
// program's state and its error is shown like any other.
void PrintMuxLabels(Program& program);

}  // namespace veltrane::core
