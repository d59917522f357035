// SPDX-License-Identifier: MIT
#include "board/modbus/modbus_board.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <stdexcept>

#include "channels/layout/channel_layout.h"

namespace veltrane::board::modbus {

namespace {

// A register holds the count as two's complement: 0xFFFF is -1. 0x8000 lies past the converter's
// -32767, the lowest count the register board can give, and reads as that.
std::int16_t CountOf(std::uint16_t word) {
  return std::max(static_cast<std::int16_t>(word), std::int16_t{-32767});
}

}  // namespace

// Members are initialised in their declared order, so name_ is copied before link_ moves `name`
// away. Declaring link_ ahead of name_ in the class would leave name_ with a moved-from string.
ModbusBoard::ModbusBoard(std::string name, ModbusAddress address, const ModbusMap& map,
                         machine::Machine& machine)
    : name_(name), map_(map), machine_(machine), link_(std::move(name), std::move(address), map) {}

std::int16_t ModbusBoard::ReadInput(std::int16_t channel) {
  // An unchecked channel would quietly address a register outside the input block.
  if (channel < 0 || channel >= kInputCount)
    throw std::out_of_range("input " + std::to_string(channel) + " of 0-63");
  const int address = map_.first_input + channel;
  std::uint16_t word = 0;
  const std::string table =
      map_.input_table == InputTable::InputRegisters ? "input register " : "holding register ";
  link_.ReadRegisters(
      map_.input_table, address, 1, &word,
      "reading " + table + std::to_string(address) + " (input " + std::to_string(channel) + ")");
  return CountOf(word);
}

ScanCounts ModbusBoard::ReadInputs(int samples) {
  const int reads = std::max(samples, 1);
  // Sums are 64-bit because 32 bits would overflow after 65538 full-scale samples.
  std::array<std::int64_t, kInputCount> sums{};
  std::array<std::uint16_t, kInputCount> words{};
  const std::string what = "reading " + InputRegistersText(map_);
  // Each request takes all the inputs, so one input's samples lie a whole request apart, not back
  // to back as in ScanConverterInputs. A failed request throws and discards the sums so far.
  for (int read = 0; read < reads; ++read) {
    link_.ReadRegisters(map_.input_table, map_.first_input, kInputCount, words.data(), what);
    for (std::size_t k = 0; k < words.size(); ++k) sums[k] += CountOf(words[k]);
  }
  ScanCounts counts{};
  // Readings of 3 and 4 sum to 7 over 2 and give 4; readings of 2 and 3 sum to 5 and give 2, the
  // even neighbour.
  for (std::size_t k = 0; k < counts.size(); ++k) counts[k] = MeanCount(sums[k], reads);
  return counts;
}

void ModbusBoard::LoadOutput(int converter, std::int16_t count) {
  if (converter < 0 || converter >= kOutputCount)
    throw std::out_of_range("output " + std::to_string(converter) + " of 0-7");
  const int address = map_.first_output + converter;
  link_.WriteRegister(address, static_cast<std::uint16_t>(count),
                      "writing " + HoldingRegisterText(address) + " (output channel " +
                          std::to_string(channels::kFirstOutputChannel + converter) + ")");
}

void ModbusBoard::PulseGas(GasDirection direction, int pulses, double seconds_before_each) {
  // All the waiting comes before the single write: a burst of 20 at 0.02 s sleeps 0.4 s in total,
  // and only then is the module told to move.
  for (int n = 0; n < pulses; ++n) {
    machine_.Sleep(seconds_before_each);
    machine_.Step();
  }
  const int count = direction == GasDirection::Up ? pulses : -pulses;
  // The count is a relative move, so sending it twice could move the stepper twice; hence the
  // write that is not repeated once sent. Twenty pulses down go out as -20, or 0xFFEC. If this
  // throws, the caller in gas.cpp has not yet changed GasPosition.
  link_.WriteRegisterOnce(map_.gas_register, static_cast<std::uint16_t>(count),
                          "writing " + HoldingRegisterText(map_.gas_register) +
                              " (the gas stepper, " + std::to_string(count) + " pulses)");
}

}  // namespace veltrane::board::modbus
