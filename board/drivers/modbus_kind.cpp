// SPDX-License-Identifier: MIT
#include "board/drivers/modbus_kind.h"

#include <stdexcept>

#include "board/modbus/modbus_board.h"

namespace veltrane::board::drivers {

namespace {

// Keeps a checked Modbus address and register map until the program can build the driver.
// ChooseModbusBoard parses both at once, so that a bad option fails before any connection is
// tried, and Driver later hands copies to a ModbusBoard.
class ChosenModbus final : public ChosenBoard {
 public:
  ChosenModbus(std::string name, modbus::ModbusAddress address, const modbus::ModbusMap& map)
      : name_(std::move(name)), address_(std::move(address)), map_(map) {}

  io::PortIo* Registers(const time::Clock&) override { return nullptr; }
  std::unique_ptr<Board> Driver(machine::Machine& machine, BoardState&) override {
    return std::make_unique<modbus::ModbusBoard>(name_, address_, map_, machine);
  }

 private:
  std::string name_;
  modbus::ModbusAddress address_;
  modbus::ModbusMap map_;
};

}  // namespace

std::unique_ptr<ChosenBoard> ChooseModbusBoard(const std::string& option, std::string_view argument,
                                               const std::optional<std::filesystem::path>& map) {
  modbus::ModbusAddress address;
  try {
    address = modbus::ParseModbusAddress(argument);
  } catch (const std::invalid_argument& problem) {
    // The option is put in front so that the message shows what was typed. The map is read outside
    // this try, so its errors pass through unchanged.
    throw std::invalid_argument("--board " + option + ": " + problem.what());
  }
  return std::make_unique<ChosenModbus>(option, std::move(address),
                                        map ? modbus::ReadModbusMap(*map) : modbus::ModbusMap{});
}

}  // namespace veltrane::board::drivers
