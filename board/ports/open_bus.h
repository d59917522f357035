// SPDX-License-Identifier: MIT
// Ports with no register file behind them, as on a machine whose board is reached another way:
// reads give 0xFF, as an open bus does, and writes go nowhere.
#pragma once

#include "platform/io/port_io.h"

namespace veltrane::board::ports {

class OpenBus final : public io::PortIo {
 public:
  std::uint8_t In(std::uint16_t) override { return 0xFF; }
  void Out(std::uint16_t, std::uint8_t) override {}
};

}  // namespace veltrane::board::ports
