// SPDX-License-Identifier: MIT
// Where a Modbus TCP module keeps what the program reads and drives, and how it is reached: the
// address given after "modbus:" and the register map, with the defaults a --board-map file
// overrides.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace veltrane::board::modbus {

inline constexpr int kInputCount = 64;
inline constexpr int kOutputCount = 8;

struct ModbusAddress {
  std::string host;
  std::string port = "502";
  bool operator==(const ModbusAddress&) const = default;
};

// "HOST", "HOST:PORT", "[IPV6]" or "[IPV6]:PORT"; throws std::invalid_argument with the problem.
ModbusAddress ParseModbusAddress(std::string_view text);

enum class InputTable {
  InputRegisters,    // read with function 4 (the default)
  HoldingRegisters,  // read with function 3, for modules that keep their inputs there
};

struct ModbusMap {
  int unit = 1;                  // the unit id every request carries
  double timeout_seconds = 1.0;  // the deadline of one request, the connection's included
  int retries = 2;               // further tries after a request that got no answer
  InputTable input_table = InputTable::InputRegisters;
  int first_input = 0;   // the register of input 0; inputs 0-63 are 64 registers in a row
  int first_output = 0;  // the holding register of output 0 (channel 72); 8 in a row
  int gas_register = 8;  // the holding register a burst's signed pulse count is written to
  bool operator==(const ModbusMap&) const = default;
};

// The map of a --board-map file (JSON; see the operator's guide): what it gives replaces the
// default. Throws std::invalid_argument naming the file and the problem (not a regular file, too
// big, not JSON, an unknown key, a value out of range, registers that overlap).
ModbusMap ReadModbusMap(const std::filesystem::path& path);
// The same from the file's text.
ModbusMap ParseModbusMap(std::string_view text);

// "input registers 0-63", "holding register 8": what a message names.
std::string InputRegistersText(const ModbusMap& map);
std::string HoldingRegisterText(int address);

}  // namespace veltrane::board::modbus
