// SPDX-License-Identifier: MIT
#include "app/veltrane/board_choice.h"

#include "board/ports/port_trace.h"
#include "board/ports/real_ports.h"
#include "board/ports/simulated_board.h"

namespace veltrane::app {

BoardChoice::BoardChoice(const std::string& kind, const time::Clock& clock,
                         const std::string& trace_file) {
  if (kind == "ports") {
    board_ = board::ports::OpenRealPorts();
  } else {
    board_ = std::make_unique<board::sim::SimulatedBoard>(clock);
  }
  outer_ = board_.get();
  if (!trace_file.empty()) {
    trace_ = std::make_unique<board::FileTracePorts>(*board_, clock, trace_file);
    outer_ = trace_.get();
  }
}

BoardChoice::~BoardChoice() = default;

}  // namespace veltrane::app
