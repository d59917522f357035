// SPDX-License-Identifier: MIT
// Builds for machines without x86 I/O port instructions: the real board cannot be reached.
#include "board/ports/real_ports.h"
#include "platform/runtime/runtime_error.h"

namespace veltrane::board::ports {

std::unique_ptr<io::PortIo> OpenRealPorts() {
  throw runtime::RuntimeError(runtime::ErrorCode::Refused, {}, 0, NoPortInstructionsRefusal());
}

}  // namespace veltrane::board::ports
