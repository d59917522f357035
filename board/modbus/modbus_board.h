// SPDX-License-Identifier: MIT
// A Modbus TCP I/O module as the board: the 64 inputs read as registers of signed counts in one
// request per sample, the eight output converters as holding registers, the gas stepper as one
// holding register that takes a burst's signed pulse count.
#pragma once

#include <string>

#include "board/board.h"
#include "board/modbus/modbus_link.h"
#include "board/modbus/modbus_map.h"
#include "platform/machine/machine.h"

namespace veltrane::board::modbus {

class ModbusBoard final : public Board {
 public:
  // Connects on the first request; `name` is the --board option as given. The pulse waits and
  // step points are `machine`'s.
  ModbusBoard(std::string name, ModbusAddress address, const ModbusMap& map,
              machine::Machine& machine);

  // Any request that fails raises runtime::RuntimeError (see ModbusLink).
  std::int16_t ReadInput(std::int16_t channel) override;
  ScanCounts ReadInputs(int samples) override;
  void LoadOutput(int converter, std::int16_t count) override;
  // Waits and steps as the register board does between its pulses, then writes the count once:
  // positive up, negative down.
  void PulseGas(GasDirection direction, int pulses, double seconds_before_each) override;
  std::string Name() const override { return name_; }
  bool IsReal() const override { return true; }

 private:
  std::string name_;
  ModbusMap map_;
  machine::Machine& machine_;
  ModbusLink link_;
};

}  // namespace veltrane::board::modbus
