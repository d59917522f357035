// SPDX-License-Identifier: MIT
// The Modbus board's address and map file: what each accepts, and how each refusal reads.
#include "board/modbus/modbus_map.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "support/temp_directory.h"

namespace veltrane::board::modbus {
namespace {

// Checks the two parsers and the file reader that turn text into a ModbusAddress or a ModbusMap.
// Accepted text is compared with the field values it should give, and refused text must throw
// std::invalid_argument; the wording of the refusal is checked for maps but not for addresses.
// Most map cases parse strings held in memory, and the last test goes through real files in a
// temporary directory.
TEST(ModbusAddressTest, HostsPortsAndRefusals) {
  EXPECT_EQ(ParseModbusAddress("10.0.0.7"), (ModbusAddress{"10.0.0.7", "502"}));
  EXPECT_EQ(ParseModbusAddress("rig-io:1502"), (ModbusAddress{"rig-io", "1502"}));
  EXPECT_EQ(ParseModbusAddress("[::1]:1502"), (ModbusAddress{"::1", "1502"}));
  EXPECT_EQ(ParseModbusAddress("[fe80::2]"), (ModbusAddress{"fe80::2", "502"}));
  // Each entry breaks one rule: no text, no host, no port after the colon, ports 0 and 65536 just
  // outside 1 to 65535, a port with a letter in it, an unclosed bracket, and stray text after the
  // bracket.
  for (const char* refused :
       {"", ":502", "rig:", "rig:0", "rig:65536", "rig:5x", "[::1", "[::1]x"}) {
    SCOPED_TRACE(refused);
    EXPECT_THROW(ParseModbusAddress(refused), std::invalid_argument);
  }
}

TEST(ModbusMapTest, AFileOverridesTheDefaultsItGives) {
  EXPECT_EQ(ParseModbusMap("{}"), ModbusMap{});
  const ModbusMap map = ParseModbusMap(
      R"({"unit": 3, "timeout_seconds": 0.25, "retries": 0,
          "inputs": {"table": "holding", "first": 200}, "outputs": {"first": 100},
          "gas_stepper": {"register": 120}})");
  EXPECT_EQ(map.unit, 3);
  EXPECT_EQ(map.timeout_seconds, 0.25);
  EXPECT_EQ(map.retries, 0);
  EXPECT_EQ(map.input_table, InputTable::HoldingRegisters);
  EXPECT_EQ(map.first_input, 200);
  EXPECT_EQ(map.first_output, 100);
  EXPECT_EQ(map.gas_register, 120);
  // The range is inclusive: 64 inputs from register 200 end at 200 + 64 - 1 = 263.
  EXPECT_EQ(InputRegistersText(map), "holding registers 200-263");
}

TEST(ModbusMapTest, RefusesWhatItCannotMean) {
  struct Case {
    const char* text;
    const char* message;
  };
  // The first input at 65500 would put the last at 65563, past 65535. In the two-uses rows the
  // text places just one item, so the register it collides with comes from a default.
  const Case cases[] = {
      {"[1, 2]", "the map: not an object"},
      {"{\"unit\": 1", "not a JSON object"},
      {R"({"units": 1})", "unknown key \"units\" in the map"},
      {R"({"inputs": {"start": 0}})", "unknown key \"start\" in \"inputs\""},
      {R"({"unit": 256})", "\"unit\" must be a whole number from 0 to 255"},
      {R"({"unit": 1.5})", "\"unit\" must be a whole number from 0 to 255"},
      {R"({"retries": 11})", "\"retries\" must be a whole number from 0 to 10"},
      {R"({"timeout_seconds": 0})", "\"timeout_seconds\" must be from 0.01 to 60"},
      {R"({"inputs": {"table": "coil"}})", "\"table\" of \"inputs\" must be \"input\" or"},
      {R"({"inputs": {"first": 65500}})", "the 64 inputs run past register 65535"},
      {R"({"gas_stepper": {"register": 3}})", "holding register 3 is given two uses"},
      {R"({"inputs": {"table": "holding", "first": 4}})", "holding register 4 is given two uses"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      ParseModbusMap(c.text);
      ADD_FAILURE() << "accepted";
    } catch (const std::invalid_argument& refusal) {
      // rfind with position 0 can match at index 0 alone, so this tests how the message starts and
      // leaves its ending open.
      EXPECT_EQ(std::string(refusal.what()).rfind(c.message, 0), 0U) << refusal.what();
    }
  }
}

TEST(ModbusMapTest, AMapFileIsARegularFileOfABoundedSize) {
  testing::TempDirectory dir;
  dir.Write("rig.json", R"({"unit": 7})");
  EXPECT_EQ(ReadModbusMap(dir / "rig.json").unit, 7);
  dir.Write("big.json", std::string(std::size_t{70} * 1024, ' '));
  EXPECT_THROW(ReadModbusMap(dir / "big.json"), std::invalid_argument);
  // The whole message matters here, path included, so the exception is caught and read;
  // EXPECT_THROW would check just its type.
  try {
    ReadModbusMap(dir.Path());
    ADD_FAILURE() << "a directory accepted";
  } catch (const std::invalid_argument& refusal) {
    EXPECT_EQ(std::string(refusal.what()),
              "--board-map " + dir.Path().string() + ": not a regular file");
  }
}

}  // namespace
}  // namespace veltrane::board::modbus
