// SPDX-License-Identifier: MIT
// Port traces: PortIo decorators that pass every access on to the board behind them and record it,
// in memory for tests or as one line per access in a file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/io/port_io.h"
#include "platform/time/clock.h"

namespace veltrane::board::ports {

enum class PortDirection { Read, Write };

struct PortAccess {
  PortDirection direction = PortDirection::Read;
  std::uint16_t port = 0;
  std::uint8_t value = 0;  // the byte read or written
  double seconds = 0.0;    // clock time of the access; 0 when traced without a clock
  bool operator==(const PortAccess&) const = default;
};

// "12.004512 W 0x308 0x01": clock seconds with 6 decimals, R or W, address and value in
// hexadecimal.
std::string TraceLine(const PortAccess& access);

// Part of the library's face: the port trace of the board tests, though no program records one.
class RecordingPorts final : public io::PortIo {
 public:
  // With a clock each access carries its time; without one, 0.
  explicit RecordingPorts(io::PortIo& inner, const time::Clock* clock = nullptr)
      : inner_(inner), clock_(clock) {}

  std::uint8_t In(std::uint16_t port) override;
  void Out(std::uint16_t port, std::uint8_t value) override;

  const std::vector<PortAccess>& Accesses() const { return accesses_; }
  void Clear() { accesses_.clear(); }

 private:
  double Now() const { return clock_ != nullptr ? clock_->Now() : 0.0; }

  io::PortIo& inner_;
  const time::Clock* clock_;
  std::vector<PortAccess> accesses_;
};

class FileTracePorts final : public io::PortIo {
 public:
  // Creates (or empties) the file; throws runtime::RuntimeError when it cannot be written.
  FileTracePorts(io::PortIo& inner, const time::Clock& clock, const std::filesystem::path& path);

  // Each line is flushed as it is written, so a trace survives a program that is killed. The
  // first line that cannot be written raises RuntimeError (Refused, naming the file), after the
  // access has been passed on; the trace ends there and later accesses pass untraced.
  std::uint8_t In(std::uint16_t port) override;
  void Out(std::uint16_t port, std::uint8_t value) override;

 private:
  void Append(const PortAccess& access);

  io::PortIo& inner_;
  const time::Clock& clock_;
  std::filesystem::path path_;
  std::ofstream out_;
  bool failed_ = false;
};

}  // namespace veltrane::board::ports
