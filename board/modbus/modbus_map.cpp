// SPDX-License-Identifier: MIT
// The address and the map file: a small JSON object read with nlohmann-json, every key checked.
#include "board/modbus/modbus_map.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>

namespace veltrane::board::modbus {

namespace {

// Turns the text of a board address and of a register map into checked values, and names registers
// for messages. ReadModbusMap bounds the file's kind and size, hands its text to ParseModbusMap
// and puts the option and path in front of what that refuses. ParseModbusMap starts from the
// default map, replaces what the JSON gives and runs CheckRegisters last, since an overlap shows
// only once every position is settled. Refusals are thrown as std::invalid_argument.
constexpr std::uintmax_t kMostMapBytes = std::uintmax_t{64} * 1024;
constexpr int kHighestRegister = 65535;
constexpr int kHighestUnit = 255;
constexpr int kMostRetries = 10;
constexpr double kShortestTimeout = 0.01;
constexpr double kLongestTimeout = 60.0;

using Json = nlohmann::json;

// A misspelt key is refused here; otherwise its setting would silently keep the default. The
// object test comes first because the callers go on to look keys up in the same value.
void RefuseUnknownKeys(const Json& object, std::string_view where,
                       std::initializer_list<std::string_view> known) {
  if (!object.is_object()) throw std::invalid_argument(std::string(where) + ": not an object");
  for (const auto& item : object.items()) {
    bool found = false;
    for (const std::string_view key : known) found = found || item.key() == key;
    if (!found)
      throw std::invalid_argument("unknown key \"" + item.key() + "\" in " + std::string(where));
  }
}

// A missing key gives back `otherwise`, for which ParseModbusMap passes the map's present value,
// so the default stays. The range is checked in 64 bits before narrowing: 4294967297 is refused
// rather than cut down to 1. A value written as 2.0 is a floating-point number to the JSON library
// and is refused too.
int IntegerOf(const Json& object, const char* key, int lowest, int highest, int otherwise) {
  if (!object.contains(key)) return otherwise;
  const Json& value = object.at(key);
  if (!value.is_number_integer() || value.get<std::int64_t>() < lowest ||
      value.get<std::int64_t>() > highest) {
    throw std::invalid_argument(std::string("\"") + key + "\" must be a whole number from " +
                                std::to_string(lowest) + " to " + std::to_string(highest));
  }
  return value.get<int>();
}

void CheckRegisters(const ModbusMap& map) {
  // The highest start that passes is 65472, as 65472 + 63 = 65535; for the eight outputs below it
  // is 65528.
  if (map.first_input + kInputCount - 1 > kHighestRegister)
    throw std::invalid_argument("the 64 inputs run past register 65535");
  if (map.first_output + kOutputCount - 1 > kHighestRegister)
    throw std::invalid_argument("the 8 outputs run past register 65535");
  std::set<int> held;  // every holding register the map uses, each once
  const auto hold = [&held](int address) {
    // insert reports false in `second` when the address is already in the set, which means two
    // uses overlap.
    if (!held.insert(address).second)
      throw std::invalid_argument(HoldingRegisterText(address) + " is given two uses");
  };
  for (int k = 0; k < kOutputCount; ++k) hold(map.first_output + k);
  hold(map.gas_register);
  // Input registers are a table of their own, so their numbers may repeat those of holding
  // registers. With the inputs held, the default starts collide: input 0 and output 0 both want
  // holding register 0, so such a map must move one of them.
  if (map.input_table == InputTable::HoldingRegisters) {
    for (int k = 0; k < kInputCount; ++k) hold(map.first_input + k);
  }
}

}  // namespace

ModbusAddress ParseModbusAddress(std::string_view text) {
  ModbusAddress address;
  std::string_view rest;
  // Brackets keep the colons of an IPv6 host apart from the one before the port: "[::1]:1502"
  // gives host "::1" and rest ":1502".
  if (!text.empty() && text.front() == '[') {
    const std::size_t close = text.find(']');
    if (close == std::string_view::npos)
      throw std::invalid_argument("an unclosed [ in the address");
    address.host = std::string(text.substr(1, close - 1));
    rest = text.substr(close + 1);
    if (!rest.empty() && rest.front() != ':')
      throw std::invalid_argument("text after the ] of the address");
  } else {
    // Without brackets the first colon ends the host, so a bare "fe80::1" leaves ":1" as its port
    // and is refused below. With no colon, substr takes the whole text and `rest` stays empty,
    // which keeps the default port.
    const std::size_t colon = text.find(':');
    address.host = std::string(text.substr(0, colon));
    if (colon != std::string_view::npos) rest = text.substr(colon);
  }
  if (address.host.empty()) throw std::invalid_argument("no host (modbus:HOST[:PORT])");
  if (!rest.empty()) {
    const std::string_view port = rest.substr(1);
    int number = 0;
    const auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), number);
    // from_chars stops at the first character that is no digit, so `end` must reach the end of the
    // text: "502x" is refused. "host:" fails as an empty port, and "0502" is stored as "502".
    if (port.empty() || error != std::errc{} || end != port.data() + port.size() || number < 1 ||
        number > kHighestRegister)
      throw std::invalid_argument("the port must be a number from 1 to 65535");
    address.port = std::to_string(number);
  }
  return address;
}

ModbusMap ParseModbusMap(std::string_view text) {
  // The last argument turns parse exceptions off, so bad text comes back as a discarded value.
  // Valid JSON of another kind, such as an array, passes here and is refused by RefuseUnknownKeys.
  const Json json = Json::parse(text.begin(), text.end(), nullptr, false);
  if (json.is_discarded()) throw std::invalid_argument("not a JSON object");
  RefuseUnknownKeys(json, "the map",
                    {"unit", "timeout_seconds", "retries", "inputs", "outputs", "gas_stepper"});
  ModbusMap map;
  map.unit = IntegerOf(json, "unit", 0, kHighestUnit, map.unit);
  map.retries = IntegerOf(json, "retries", 0, kMostRetries, map.retries);
  if (json.contains("timeout_seconds")) {
    const Json& timeout = json.at("timeout_seconds");
    if (!timeout.is_number() || !(timeout.get<double>() >= kShortestTimeout) ||
        timeout.get<double>() > kLongestTimeout)
      throw std::invalid_argument("\"timeout_seconds\" must be from 0.01 to 60");
    map.timeout_seconds = timeout.get<double>();
  }
  if (json.contains("inputs")) {
    const Json& inputs = json.at("inputs");
    RefuseUnknownKeys(inputs, "\"inputs\"", {"table", "first"});
    if (inputs.contains("table")) {
      const Json& table = inputs.at("table");
      // A value that is not a string compares unequal to both names and ends in the refusal.
      if (table == "input") {
        map.input_table = InputTable::InputRegisters;
      } else if (table == "holding") {
        map.input_table = InputTable::HoldingRegisters;
      } else {
        throw std::invalid_argument("\"table\" of \"inputs\" must be \"input\" or \"holding\"");
      }
    }
    map.first_input = IntegerOf(inputs, "first", 0, kHighestRegister, map.first_input);
  }
  if (json.contains("outputs")) {
    RefuseUnknownKeys(json.at("outputs"), "\"outputs\"", {"first"});
    map.first_output =
        IntegerOf(json.at("outputs"), "first", 0, kHighestRegister, map.first_output);
  }
  if (json.contains("gas_stepper")) {
    RefuseUnknownKeys(json.at("gas_stepper"), "\"gas_stepper\"", {"register"});
    map.gas_register =
        IntegerOf(json.at("gas_stepper"), "register", 0, kHighestRegister, map.gas_register);
  }
  CheckRegisters(map);
  return map;
}

ModbusMap ReadModbusMap(const std::filesystem::path& path) {
  const std::string name = "--board-map " + path.string() + ": ";
  std::error_code error;
  // The error_code overloads do not throw, so a missing path gets this message instead of a
  // filesystem_error. When file_size fails it returns the largest uintmax_t, which the next test
  // refuses as well.
  if (!std::filesystem::is_regular_file(path, error))
    throw std::invalid_argument(name + "not a regular file");
  if (std::filesystem::file_size(path, error) > kMostMapBytes)
    throw std::invalid_argument(name + "over 64 KB, too big for a map");
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  if (!in) throw std::invalid_argument(name + "cannot be read");
  try {
    return ParseModbusMap(text.str());
  } catch (const std::invalid_argument& problem) {
    throw std::invalid_argument(name + problem.what());
  }
}

std::string InputRegistersText(const ModbusMap& map) {
  const std::string table =
      map.input_table == InputTable::InputRegisters ? "input registers " : "holding registers ";
  return table + std::to_string(map.first_input) + "-" +
         std::to_string(map.first_input + kInputCount - 1);
}

std::string HoldingRegisterText(int address) {
  return "holding register " + std::to_string(address);
}

}  // namespace veltrane::board::modbus
