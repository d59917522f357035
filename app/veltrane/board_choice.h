// SPDX-License-Identifier: MIT
// The board the program talks to, as the board table chose it: its register file behind the
// machine's ports (with an optional trace of every access written to a file) and the driver the
// program runs on.
#pragma once

#include <memory>
#include <string>

#include "board/drivers/board_table.h"
#include "board/ports/open_bus.h"
#include "core/program.h"
#include "platform/io/port_io.h"
#include "platform/time/clock.h"

namespace veltrane::app {

class BoardChoice {
 public:
  // Reaches the chosen board's register file on `clock` (the real ports throw RuntimeError with
  // the reason they cannot be reached). An empty `trace_file` writes no trace; a board without
  // ports refuses one (std::invalid_argument).
  BoardChoice(board::drivers::ChosenBoard& chosen, const time::Clock& clock,
              const std::string& trace_file);
  ~BoardChoice();
  io::PortIo& Ports() { return *outer_; }
  // Plugs the board's driver into the program; once, before the program runs.
  void PlugInto(core::Program& program);

 private:
  board::drivers::ChosenBoard& chosen_;
  board::ports::OpenBus open_bus_;
  std::unique_ptr<io::PortIo> trace_;
  io::PortIo* outer_ = nullptr;
  std::unique_ptr<board::Board> driver_;
};

}  // namespace veltrane::app
