// SPDX-License-Identifier: MIT
// What a scan costs on the Modbus board against the served rig over loopback: one request of all
// 64 inputs per sample, at 1 sample and at the start value of 100, and one output load. A display
// step must leave the rest of its interval to the replay.
#include <benchmark/benchmark.h>

#include <atomic>
#include <thread>

#include "board/modbus/modbus_board.h"
#include "board/modbus/rig_server.h"
#include "board/ports/open_bus.h"
#include "platform/files/drive_map.h"
#include "platform/frontend/headless/headless_front_end.h"
#include "platform/machine/machine.h"

namespace {

using veltrane::board::modbus::ModbusBoard;
using veltrane::board::modbus::RigServer;

// The served rig in a thread, a program's machine and the board reaching it.
struct ServedScan {
  veltrane::frontend::headless::HeadlessFrontEnd front_end;
  RigServer server{{"127.0.0.1", "0"}, front_end.Clock()};
  std::atomic<bool> stop{false};
  std::thread serving{[this] { server.Serve(stop); }};
  veltrane::board::ports::OpenBus no_ports;
  veltrane::files::DriveMap drives;
  veltrane::machine::Machine machine{front_end, front_end.Clock(), no_ports, drives};
  ModbusBoard board{"modbus", {"127.0.0.1", std::to_string(server.Port())}, {}, machine};

  ~ServedScan() {
    stop.store(true);
    serving.join();
  }
};

// Argument: samples per input. Items are scans.
void BM_ModbusReadInputs(benchmark::State& state) {
  ServedScan scan;
  const auto samples = static_cast<int>(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(scan.board.ReadInputs(samples));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ModbusReadInputs)->Arg(1)->Arg(100)->Unit(benchmark::kMillisecond);

void BM_ModbusLoadOutput(benchmark::State& state) {
  ServedScan scan;
  for (auto _ : state) scan.board.LoadOutput(0, 1234);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ModbusLoadOutput)->Unit(benchmark::kMicrosecond);

}  // namespace
