// SPDX-License-Identifier: MIT
// The connection to a Modbus TCP module through libmodbus: made when a request needs it, each
// request held to the map's deadline and tried again after no answer, and every failure raised
// as one message naming the board, the register and what the module answered.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "board/modbus/modbus_map.h"

// libmodbus's own names, declared here to keep its header out of ours.
struct _modbus;  // NOLINT(bugprone-reserved-identifier)

namespace veltrane::board::modbus {

class ModbusLink {
 public:
  // `board` names the board in messages ("modbus:10.0.0.7:502").
  ModbusLink(std::string board, ModbusAddress address, const ModbusMap& map);
  ~ModbusLink();
  ModbusLink(const ModbusLink&) = delete;
  ModbusLink& operator=(const ModbusLink&) = delete;

  // Reads `count` registers from `first` of the map's input table (or the holding registers).
  void ReadRegisters(InputTable table, int first, int count, std::uint16_t* into,
                     const std::string& what);
  void WriteRegister(int address, std::uint16_t value, const std::string& what);
  // A write that must not be given twice (a pulse count): tried again only when the connection
  // could not be made, never once the request may have reached the module.
  void WriteRegisterOnce(int address, std::uint16_t value, const std::string& what);

 private:
  enum class Retry { AfterNoAnswer, OnlyBeforeSending };
  // Runs `request` (libmodbus's result: -1 and errno on failure) until it succeeds, the module
  // answers with an exception or the tries are used up; raises runtime::RuntimeError then.
  void Request(const std::function<int(_modbus*)>& request, const std::string& what, Retry retry);
  // Connects when not connected; false with errno when it cannot.
  bool Connect();
  void Drop();

  std::string board_;
  ModbusAddress address_;
  ModbusMap map_;
  _modbus* context_ = nullptr;
  bool connected_ = false;
};

}  // namespace veltrane::board::modbus
