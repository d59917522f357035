// SPDX-License-Identifier: MIT
// A converter that answers with scripted data words, for cases that need exact readings: each
// conversion takes the next word (the last one repeats), delivered in the order the status byte
// says. Every other address reads 0xFF.
#pragma once

#include <cstdint>
#include <vector>

#include "board/ports/registers.h"
#include "platform/io/port_io.h"

namespace veltrane::board {

class ScriptedConverter final : public io::PortIo {
 public:
  explicit ScriptedConverter(std::vector<std::uint16_t> words, std::uint8_t status = 0)
      : words_(std::move(words)), status_(status) {}

  // The data word of a reading r is 32768 - r.
  static std::uint16_t WordOf(int reading) { return static_cast<std::uint16_t>(32768 - reading); }

  void SetStatus(std::uint8_t status) { status_ = status; }

  std::uint8_t In(std::uint16_t port) override {
    if (port == ports::kAdcStatusPort) return status_;
    if (port != ports::kAdcDataPort) return 0xFF;
    const std::uint16_t word = words_[next_ == 0 ? 0 : next_ - 1];
    const bool high = ((status_ & ports::kAdcStatusHighByteFirst) != 0) != second_byte_;
    second_byte_ = !second_byte_;
    return static_cast<std::uint8_t>(high ? word >> 8 : word & 0xFF);
  }

  void Out(std::uint16_t port, std::uint8_t) override {
    if (port != ports::kAdcStartPort) return;
    if (next_ < words_.size()) ++next_;
    second_byte_ = false;
  }

 private:
  std::vector<std::uint16_t> words_;
  std::uint8_t status_;
  std::size_t next_ = 0;  // one past the word of the current conversion
  bool second_byte_ = false;
};

}  // namespace veltrane::board
