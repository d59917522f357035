// SPDX-License-Identifier: MIT
#include "board/drivers/board_table.h"

#include <algorithm>
#include <array>
#include <stdexcept>

#include "board/drivers/modbus_kind.h"
#include "board/drivers/register_kinds.h"

namespace veltrane::board::drivers {

namespace {

// Maps the --board option to the code that builds the board, and produces the help texts from the
// same table. An option is split at its first colon: the name picks the entry, and the rest goes
// to that entry's choose function, which checks it. The table is constant and is searched in
// order.
constexpr std::array kKinds = {
    BoardKind{"sim", "[:KEY=VALUE,...]",
              "the simulated board and rig (the default); the keys set the rig's constants "
              "(see the manual)",
              false, ChooseSimulatedBoard},
    BoardKind{"ports", "", "the real board at ports 0x300-0x30F (x86, as root)", false,
              ChooseRealPorts},
    BoardKind{"modbus", ":HOST[:PORT]",
              "a Modbus TCP I/O module (port 502 by default; --board-map FILE)", true,
              ChooseModbusBoard},
};

constexpr std::size_t kUsageWidth = 22;

}  // namespace

std::span<const BoardKind> BoardKinds() { return kKinds; }

const BoardKind* FindBoardKind(std::string_view option) {
  const std::string_view name = option.substr(0, option.find(':'));
  for (const BoardKind& kind : kKinds) {
    if (kind.name == name) return &kind;
  }
  return nullptr;
}

std::string BoardUsage(const BoardKind& kind) {
  return std::string(kind.name) + std::string(kind.after_name);
}

std::string BoardLine(const Board& board) {
  // This works because a driver's name is the option as given, so the lookup can cut it at the
  // colon again. A name not in the table just loses its help text.
  const BoardKind* kind = FindBoardKind(board.Name());
  return "board " + board.Name() + (board.IsReal() ? " (a real rig)" : " (simulated)") +
         (kind != nullptr ? ": " + std::string(kind->help) : "");
}

std::string BoardListText() {
  std::string text = "Boards (--board):\n";
  for (const BoardKind& kind : kKinds) {
    std::string usage = BoardUsage(kind);
    // Usages of up to 20 characters share one help column; a longer one pushes its own help right,
    // still two spaces away.
    usage.resize(std::max(usage.size() + 2, kUsageWidth), ' ');
    text += "  " + usage + std::string(kind.help) + "\n";
  }
  return text;
}

std::unique_ptr<ChosenBoard> ChooseBoard(const std::string& option,
                                         const std::optional<std::filesystem::path>& map) {
  const BoardKind* kind = FindBoardKind(option);
  if (kind == nullptr) {
    std::string names;
    for (const BoardKind& known : kKinds) names += (names.empty() ? "" : ", ") + BoardUsage(known);
    throw std::invalid_argument("--board " + option + ": no such board (" + names + ")");
  }
  // Refused here, so the choose functions of boards without a map can ignore that parameter.
  if (map && !kind->takes_map)
    throw std::invalid_argument("--board-map: the board " + std::string(kind->name) +
                                " takes no map");
  const std::size_t colon = option.find(':');
  const std::string_view argument =
      colon == std::string::npos ? std::string_view{} : std::string_view(option).substr(colon + 1);
  return kind->choose(option, argument, map);
}

}  // namespace veltrane::board::drivers
