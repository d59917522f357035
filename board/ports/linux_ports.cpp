// SPDX-License-Identifier: MIT
// Direct port access on x86 Linux: ioperm opens 0x300-0x30F to this process, inb and outb reach it.
#include <sys/io.h>

#include <cerrno>
#include <stdexcept>

#include "board/ports/real_ports.h"
#include "board/ports/registers.h"
#include "platform/runtime/runtime_error.h"

namespace veltrane::board::ports {

namespace {

class LinuxPorts final : public io::PortIo {
 public:
  LinuxPorts() = default;
  ~LinuxPorts() override { ioperm(kBoardBase, kBoardPortCount, 0); }
  LinuxPorts(const LinuxPorts&) = delete;
  LinuxPorts& operator=(const LinuxPorts&) = delete;

  std::uint8_t In(std::uint16_t port) override {
    Check(port);
    return inb(port);
  }
  void Out(std::uint16_t port, std::uint8_t value) override {
    Check(port);
    outb(value, port);
  }

 private:
  // Any other address would fault: the permission covers the board's span only.
  static void Check(std::uint16_t port) {
    if (port < kBoardBase || port >= kBoardBase + kBoardPortCount) {
      throw std::out_of_range("port outside the board's span 0x300-0x30F");
    }
  }
};

}  // namespace

std::unique_ptr<io::PortIo> OpenRealPorts() {
  if (ioperm(kBoardBase, kBoardPortCount, 1) != 0) {
    throw runtime::RuntimeError(runtime::ErrorCode::Refused, {}, 0, RealPortsRefusal(errno));
  }
  return std::make_unique<LinuxPorts>();
}

}  // namespace veltrane::board::ports
