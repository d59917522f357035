// SPDX-License-Identifier: MIT
// The board the program talks to: the simulated board (the default) or the real ports, with an
// optional trace of every access written to a file.
#pragma once

#include <memory>
#include <string>

#include "platform/io/port_io.h"
#include "platform/time/clock.h"

namespace veltrane::app {

class BoardChoice {
 public:
  // `kind` is "sim" or "ports"; the real ports throw RuntimeError with the reason they cannot be
  // reached. An empty `trace_file` writes no trace.
  BoardChoice(const std::string& kind, const time::Clock& clock, const std::string& trace_file);
  ~BoardChoice();
  io::PortIo& Ports() { return *outer_; }

 private:
  std::unique_ptr<io::PortIo> board_;
  std::unique_ptr<io::PortIo> trace_;
  io::PortIo* outer_ = nullptr;
};

}  // namespace veltrane::app
