// SPDX-License-Identifier: MIT
// The real board's ports 0x300-0x30F, reached directly from user space where the host allows it.
// Never the default: the caller asks for it and refuses to start when it fails.
#pragma once

#include <memory>
#include <string>

#include "platform/io/port_io.h"

namespace veltrane::board::ports {

// Opens the board's ports, or throws runtime::RuntimeError whose message says why they cannot be
// reached (no permission, a kernel without direct port access, a build for a machine without I/O
// ports). The ports stay open for the life of the returned object.
std::unique_ptr<io::PortIo> OpenRealPorts();

// The refusal message for a failed request for port access with this errno value.
std::string RealPortsRefusal(int error_number);
// The refusal message of a build for a machine without I/O ports.
std::string NoPortInstructionsRefusal();

}  // namespace veltrane::board::ports
