// SPDX-License-Identifier: MIT
// One scripted session on every board: Start Run with its output loads, a recorded run averaging
// three samples, a heat programme's steps, gas tracking with AutoTrack and a GasReset, then
// Continue. Every board that drives the simulated rig records the same file, byte for byte, and
// leaves the rig where the simulated board does. The Modbus board runs against the rig served
// over loopback by libmodbus, on the program's virtual clock; the real ports run where the host
// allows them.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <thread>

#include "board/modbus/modbus_board.h"
#include "board/modbus/rig_server.h"
#include "board/ports/real_ports.h"
#include "board/register_board.h"
#include "frontend_keys.h"
#include "platform/runtime/runtime_error.h"
#include "program_fixture.h"
#include "records/data_record.h"
#include "support/data_records.h"

namespace veltrane::testing {
namespace {

constexpr std::size_t kRecords = 15;  // 11 before GasReset, 4 after

// The rig served over Modbus TCP on a free loopback port, answering from a thread of its own.
class ServedRig {
 public:
  explicit ServedRig(const time::Clock& clock, const std::string& port = "0")
      : server_({"127.0.0.1", port}, clock), thread_([this] { server_.Serve(stop_); }) {}
  ~ServedRig() {
    stop_.store(true);
    thread_.join();
  }
  ServedRig(const ServedRig&) = delete;
  ServedRig& operator=(const ServedRig&) = delete;

  std::string Port() const { return std::to_string(server_.Port()); }
  // Read once the program has stopped asking.
  const board::ports::SimulatedRig& Rig() const { return server_.Rig(); }

 private:
  std::atomic<bool> stop_{false};
  board::modbus::RigServer server_;
  std::thread thread_;
};

// What a session leaves: the file recorded and the rig's state.
struct SessionResult {
  std::string recorded;
  board::ports::LatchCounts latches{};
  int gas_steps = 0;
  float gas_value = 0.0F;
  float gas_position = 0.0F;
  std::string alert;  // any alert box text left on the screen
};

class Session : public ProgramTest {
 public:
  Session() {
    Operator().SetIdleLimit(0);
    program->recording.Enable();
    std::filesystem::copy_file(std::filesystem::path(VELTRANE_EXAMPLES) / "VTCONS.CON",
                               dir / "VTCONS.CON",
                               std::filesystem::copy_options::overwrite_existing);
  }
  void TestBody() override {}

  void Script() {
    PastWelcome();
    Choose('W', 'n').Answer("3");    // samples to average
    Choose('W', 'c').Answer("300");  // the heat programme's balance time
    Choose('j', 'h');                // HiLo
    Choose('o', 'g');                // gas tracking
    Choose('o', 'a');                // AutoTrack
    Choose('r', 's');
    Operator().Advance(11 * 60 + 5).Key(keys::Escape());
    Choose('j', 'g');
    Operator().Advance(20).Key(keys::Escape()).Type("5\n");
    Choose('r', 'c');
    Operator().Advance(4 * 60 + 5);
  }
  SessionResult Result(const board::ports::LatchCounts& latches, int gas_steps) {
    return {dir.Read("920601.dat"),     latches,    gas_steps, program->settings.GasValue,
            program->board.GasPosition, AlertText()};
  }
  // The alert box's lines as one line, as the message was before it was wrapped.
  std::string AlertLine() const {
    std::string line;
    std::istringstream rows(AlertText());
    for (std::string row; std::getline(rows, row);) {
      const std::size_t left = row.find("│");
      const std::size_t right = row.rfind("│");
      if (left == std::string::npos || right == left) continue;
      std::istringstream words(row.substr(left + 3, right - left - 3));
      for (std::string word; words >> word;) line += (line.empty() ? "" : " ") + word;
    }
    return line;
  }
  std::string AlertText() const {
    const std::string text = ScreenText();
    return text.find("[ OK ]") == std::string::npos ? "" : text;
  }
};

SessionResult OnTheSimulatedBoard() {
  Session session;
  session.Script();
  EXPECT_FALSE(session.Run());
  return session.Result(session.board.OutputLatches(), session.board.GasSteps());
}

enum class Kind { Simulated, Modbus, RealPorts };

std::string KindName(const ::testing::TestParamInfo<Kind>& info) {
  switch (info.param) {
    case Kind::Simulated:
      return "Simulated";
    case Kind::Modbus:
      return "ModbusServedRig";
    case Kind::RealPorts:
      return "RealPorts";
  }
  return "";
}

class BoardContract : public Session, public ::testing::WithParamInterface<Kind> {};

TEST_P(BoardContract, TheSessionRecordsAndDrivesTheRigAsOnTheSimulatedBoard) {
  SessionResult result;
  switch (GetParam()) {
    case Kind::Simulated: {
      Script();
      EXPECT_FALSE(Run());
      result = Result(board.OutputLatches(), board.GasSteps());
      break;
    }
    case Kind::Modbus: {
      ServedRig served(front_end.Clock());
      board::modbus::ModbusBoard modbus("modbus:127.0.0.1:" + served.Port(),
                                        {"127.0.0.1", served.Port()}, {}, *machine);
      program->PlugBoard(modbus);
      Script();
      EXPECT_FALSE(Run());
      result = Result(served.Rig().Latches(), served.Rig().GasSteps());
      EXPECT_EQ(ports.Accesses().size(), 0U) << "nothing went to the register file";
      break;
    }
    case Kind::RealPorts: {
      std::unique_ptr<io::PortIo> real;
      try {
        real = board::ports::OpenRealPorts();
      } catch (const runtime::RuntimeError& refusal) {
        GTEST_SKIP() << refusal.what();
      }
      // A real rig answers as it will: the session must run through without an alert.
      machine = std::make_unique<machine::Machine>(front_end, front_end.Clock(), *real, drives);
      program = std::make_unique<core::Program>(*machine);
      program->recording.Enable();
      Script();
      EXPECT_FALSE(Run());
      EXPECT_EQ(AlertText(), "");
      EXPECT_EQ(dir.Read("920601.dat").size(), kRecords * records::kDataRecordLength);
      return;
    }
  }
  const SessionResult reference = OnTheSimulatedBoard();
  EXPECT_EQ(result.alert, "");
  ASSERT_EQ(result.recorded.size(), kRecords * records::kDataRecordLength);
  EXPECT_TRUE(result.recorded == reference.recorded) << "the records differ";
  EXPECT_EQ(result.latches, reference.latches);
  EXPECT_EQ(result.gas_steps, reference.gas_steps);
  EXPECT_EQ(result.gas_value, reference.gas_value);
  EXPECT_EQ(result.gas_position, reference.gas_position);
  // What the session did shows in the records and in what the rig was left with.
  std::set<std::int16_t> heater_counts;
  for (const records::DataRecord& record : RecordsOf(result.recorded))
    heater_counts.insert(record.counts[16]);
  EXPECT_EQ(heater_counts.size(), 2U) << "the heat programme's high and low steps";
  EXPECT_NE(result.latches, board::ports::LatchCounts{}) << "the outputs were loaded";
  EXPECT_GT(result.gas_steps, 300) << "the tracking pulses moved the stepper near the band";
  EXPECT_EQ(result.gas_value, 5.0F) << "the value GasReset was given";
}

// The register protocol on the simulated board, answering its first `loads` output loads and
// `readings` single readings, then failing each as a board that stopped answering does.
class BoardThatStopsAnswering final : public board::Board {
 public:
  BoardThatStopsAnswering(board::Board& inner, int loads, int readings)
      : inner_(inner), loads_(loads), readings_(readings) {}
  std::int16_t ReadInput(std::int16_t channel) override {
    if (readings_-- <= 0) Fail("reading input register 63");
    return inner_.ReadInput(channel);
  }
  board::ScanCounts ReadInputs(int samples) override { return inner_.ReadInputs(samples); }
  void LoadOutput(int converter, std::int16_t count) override {
    if (loads_-- <= 0) Fail("writing holding register 0");
    inner_.LoadOutput(converter, count);
  }
  void PulseGas(board::GasDirection direction, int pulses, double seconds) override {
    inner_.PulseGas(direction, pulses, seconds);
  }
  std::string Name() const override { return "gone"; }
  bool IsReal() const override { return true; }

 private:
  [[noreturn]] static void Fail(const std::string& what) {
    throw runtime::RuntimeError(runtime::ErrorCode::DeviceIoError, {}, 0,
                                "board gone: " + what + ": no answer");
  }
  board::Board& inner_;
  int loads_;
  int readings_;
};

using BoardFailure = Session;

TEST_F(BoardFailure, EndRunClosesTheRecordingWhenTheBoardFailsTheOutputsLoad) {
  board::RegisterBoard registers(program->board, *machine);
  BoardThatStopsAnswering board_gone(registers, 16, 0);  // Start Run's load, HiLo's first step
  program->PlugBoard(board_gone);
  PastWelcome();
  Choose('W', 'n').Answer("1");
  Choose('W', 'c').Answer("300");
  Choose('j', 'h');
  Choose('r', 's');
  Operator().Advance(2 * 60 + 5).Key(keys::Escape());
  Choose('r', 'e');
  EXPECT_FALSE(Run());
  EXPECT_NE(ScreenText().find("board gone: writing holding register 0: no answer"),
            std::string::npos)
      << ScreenText();
  EXPECT_FALSE(machine->Files().IsOpen(1)) << "the data file is closed";
  EXPECT_FALSE(program->recording.IsOpen());
  EXPECT_EQ(dir.Read("920601.dat").size(), 2 * records::kDataRecordLength);
}

// The gas tracking's reading fails in the run's live tasks, between two scans.
TEST_F(BoardFailure, AFailureInTheLiveTasksStopsTheRecordingKeepingEveryRecord) {
  board::RegisterBoard registers(program->board, *machine);
  BoardThatStopsAnswering board_gone(registers, 8, 8);  // a pass every 10 s: 0 to 70 s
  program->PlugBoard(board_gone);
  PastWelcome();
  Choose('W', 'n').Answer("1");
  Choose('o', 'g');
  Choose('r', 's');
  Operator().Advance(3 * 60 + 5);
  EXPECT_FALSE(Run());
  EXPECT_NE(AlertLine().find("920601.dat: board gone: reading input register 63: no answer: "
                             "recording stopped; the 1 records written before are kept"),
            std::string::npos)
      << ScreenText();
  EXPECT_FALSE(program->recording.IsOpen()) << "synced and closed";
  EXPECT_TRUE(machine->Files().IsOpen(1)) << "the run's file stays open for Run/Continue";
  EXPECT_EQ(dir.Read("920601.dat").size(), 1 * records::kDataRecordLength);
}

INSTANTIATE_TEST_SUITE_P(EveryBoard, BoardContract,
                         ::testing::Values(Kind::Simulated, Kind::Modbus, Kind::RealPorts),
                         KindName);

}  // namespace
}  // namespace veltrane::testing
