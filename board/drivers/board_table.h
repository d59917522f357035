// SPDX-License-Identifier: MIT
// The boards the program can run on, in one table: the option, --help, the man page check, the
// F1 window and the bash completion all read it. A new driver is one more entry here.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "board/board.h"
#include "board/board_state.h"
#include "platform/io/port_io.h"
#include "platform/machine/machine.h"
#include "platform/time/clock.h"

namespace veltrane::board::drivers {

// A board chosen and checked, not yet reached. Main asks first for its register file (before the
// terminal is taken, so that a refusal is printed plainly), then, once the machine and the
// program exist, for the driver.
class ChosenBoard {
 public:
  virtual ~ChosenBoard() = default;
  // The ports the machine reaches, made on `clock`; nullptr for a board not reached through
  // ports. Throws runtime::RuntimeError when the board cannot be reached (the real ports).
  virtual io::PortIo* Registers(const time::Clock& clock) = 0;
  // The driver the program runs on; the register protocol keeps its state in `state`. Called
  // once, after Registers.
  virtual std::unique_ptr<Board> Driver(machine::Machine& machine, BoardState& state) = 0;
};

struct BoardKind {
  std::string_view name;        // what --board starts with
  std::string_view after_name;  // what may follow the name, as --help shows it: ":HOST[:PORT]"
  std::string_view help;        // one line
  bool takes_map;               // whether --board-map applies
  // Checks what came after the colon (and the map file) and chooses the board; throws
  // std::invalid_argument with the problem.
  std::unique_ptr<ChosenBoard> (*choose)(const std::string& option, std::string_view argument,
                                         const std::optional<std::filesystem::path>& map);
};

// Every board of the table, in its order. Part of the library's face: the table's own lookups need
// no list, but its tests walk it.
std::span<const BoardKind> BoardKinds();

// The --board option as given ("sim", "modbus:10.0.0.7:1502") and the --board-map file, checked
// and chosen; throws std::invalid_argument naming the problem (no such board, an argument or a
// map it does not take, a map file that does not read).
std::unique_ptr<ChosenBoard> ChooseBoard(const std::string& option,
                                         const std::optional<std::filesystem::path>& map);

// The kind an option names, by the text before its colon; nullptr for none.
const BoardKind* FindBoardKind(std::string_view option);

// "ports", "modbus:HOST[:PORT]": the name and what follows it, as --board takes them.
std::string BoardUsage(const BoardKind& kind);

// "board sim (simulated): the simulated board and rig ...", for the F1 window: what the driver
// says it is, and the help of its kind in the table.
std::string BoardLine(const Board& board);

// The boards as --help ends: a heading line, then one line each, usage and help.
std::string BoardListText();

}  // namespace veltrane::board::drivers
