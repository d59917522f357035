// SPDX-License-Identifier: MIT
#include "app/veltrane/board_choice.h"

#include <stdexcept>

#include "board/ports/port_trace.h"

namespace veltrane::app {

// Builds the port path once, from the inside out: the board's registers, or the open bus when it
// has none, then the trace around them. The driver comes later, in PlugInto, because it is made
// from the program's own machine and board.
BoardChoice::BoardChoice(board::drivers::ChosenBoard& chosen, const time::Clock& clock,
                         const std::string& trace_file)
    : chosen_(chosen) {
  io::PortIo* registers = chosen.Registers(clock);
  if (registers == nullptr && !trace_file.empty())
    throw std::invalid_argument("--port-trace: this board is not reached through ports");
  outer_ = registers != nullptr ? registers : &open_bus_;
  if (!trace_file.empty()) {
    // The throw above guarantees that registers is not null here.
    trace_ = std::make_unique<board::ports::FileTracePorts>(*registers, clock, trace_file);
    outer_ = trace_.get();
  }
}

BoardChoice::~BoardChoice() = default;

void BoardChoice::PlugInto(core::Program& program) {
  driver_ = chosen_.Driver(program.machine, program.board);
  program.PlugBoard(*driver_);
}

}  // namespace veltrane::app
