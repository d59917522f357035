// SPDX-License-Identifier: MIT
// Byte-wide port input and output: the one door to the acquisition board.
#pragma once

#include <cstdint>

namespace veltrane::io {

class PortIo {
 public:
  virtual ~PortIo() = default;
  virtual std::uint8_t In(std::uint16_t port) = 0;
  virtual void Out(std::uint16_t port, std::uint8_t value) = 0;
};

}  // namespace veltrane::io
