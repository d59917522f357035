// SPDX-License-Identifier: MIT
#include "board/drivers/register_kinds.h"

#include <stdexcept>

#include "board/ports/real_ports.h"
#include "board/ports/simulated_board.h"
#include "board/register_board.h"
#include "board/rig/rig_constants.h"

namespace veltrane::board::drivers {

namespace {

// The register file, and the register protocol over whatever the machine's ports reach (a trace
// may stand between).
class ChosenRegisters final : public ChosenBoard {
 public:
  // `real` decides both which register file Registers makes and what the driver is told about
  // itself. `rig` matters only when it is false.
  ChosenRegisters(std::string name, bool real, const RigConstants& rig = {})
      : name_(std::move(name)), real_(real), rig_(rig) {}

  // The register file stays owned by this object, so the object must outlive every use of the
  // returned pointer. A second call would replace the file and leave the first pointer dangling.
  io::PortIo* Registers(const time::Clock& clock) override {
    if (real_) {
      registers_ = ports::OpenRealPorts();
    } else {
      registers_ =
          std::make_unique<ports::SimulatedBoard>(clock, ports::SimulatedBoardBehaviour{}, rig_);
    }
    return registers_.get();
  }
  // The driver is given the machine, not registers_, so the machine must already have been made on
  // the ports from Registers. That is what lets a trace sit between the two.
  std::unique_ptr<Board> Driver(machine::Machine& machine, BoardState& state) override {
    return std::make_unique<RegisterBoard>(state, machine, name_, real_);
  }

 private:
  std::string name_;
  bool real_;
  RigConstants rig_;
  std::unique_ptr<io::PortIo> registers_;
};

// An empty argument passes, so "ports:" is taken like plain "ports".
void RefuseArgument(const std::string& option, std::string_view argument) {
  if (!argument.empty())
    throw std::invalid_argument("--board " + option + ": takes nothing after the colon");
}

}  // namespace

std::unique_ptr<ChosenBoard> ChooseSimulatedBoard(const std::string& option,
                                                  std::string_view argument,
                                                  const std::optional<std::filesystem::path>&) {
  try {
    // A bare "sim" arrives here with an empty argument. Problems in the constants are thrown again
    // below with the option in front, keeping the parser's own wording.
    return std::make_unique<ChosenRegisters>(option, false, ParseRigConstants(argument));
  } catch (const std::invalid_argument& problem) {
    throw std::invalid_argument("--board " + option + ": " + problem.what());
  }
}

std::unique_ptr<ChosenBoard> ChooseRealPorts(const std::string& option, std::string_view argument,
                                             const std::optional<std::filesystem::path>&) {
  RefuseArgument(option, argument);
  return std::make_unique<ChosenRegisters>(option, true);
}

}  // namespace veltrane::board::drivers
