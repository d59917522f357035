// SPDX-License-Identifier: MIT
// The messages with which the real-port access refuses, shared by every host variant.
#include "board/ports/real_ports.h"

#include <cerrno>
#include <cstring>

namespace veltrane::board::ports {

namespace {
constexpr const char* kCannotReach = "cannot reach the board's ports 0x300-0x30F: ";
}  // namespace

std::string RealPortsRefusal(int error_number) {
  switch (error_number) {
    case EPERM:
    case EACCES:
      return std::string(kCannotReach) + "Operation not permitted (run as root)";
    case ENOSYS:
      return std::string(kCannotReach) + "the kernel does not allow direct port access here";
    default:
      return std::string(kCannotReach) + std::strerror(error_number);
  }
}

std::string NoPortInstructionsRefusal() {
  return std::string(kCannotReach) + "this machine has no x86 I/O ports (use the simulated board)";
}

}  // namespace veltrane::board::ports
