// SPDX-License-Identifier: MIT
// veltrane-data serve-rig: the simulated rig served as a Modbus TCP module, for training on a
// network board and for testing the Modbus driver end to end. Serves until interrupted.
#include <atomic>
#include <csignal>
#include <cstdio>
#include <optional>
#include <string>

#include "app/data_tool/cli/command.h"
#include "app/data_tool/cli/command_status.h"
#include "board/modbus/modbus_map.h"
#include "board/modbus/rig_server.h"
#include "board/rig/rig_constants.h"
#include "platform/time/clock.h"

namespace veltrane::app::cli {

namespace {

// Serves the simulated rig over Modbus TCP until SIGINT or SIGTERM arrives. The options stay as
// text until Run() builds the register map, the clock and the server from them, in that order.
// This flag links the signal handler to the serving loop: the handler sets it and Serve() is given
// it to know when to stop. It sits at namespace scope because a signal handler receives nothing
// but the signal number.
std::atomic<bool> stop_requested{false};

// Does no more than store to an atomic, since very little else is allowed inside a signal handler.
extern "C" void RequestStop(int) { stop_requested.store(true); }

class ServeRigCommand final : public Command {
 public:
  explicit ServeRigCommand(CLI::App& command) : Command(command) {
    command
        .add_option("--modbus", address_,
                    "Listen at HOST:PORT (default 127.0.0.1:1502; port 0 picks a free one, "
                    "printed on the error output)")
        ->option_text("HOST:PORT");
    command.add_option("--board-map", map_file_, "Serve the registers of this map (JSON)")
        ->option_text("FILE");
    command
        .add_option("--rig", rig_,
                    "The rig's constants, KEY=VALUE,... as veltrane --board sim: takes them")
        ->option_text("KEYS");
    command
        .add_option("--time-scale", time_scale_,
                    "Run the rig's clock N times faster, as veltrane --time-scale (default 1)")
        ->option_text("N")
        ->check(CLI::PositiveNumber);
  }

  int Run() override {
    return RunReported([&] {
      // Without --board-map a default-constructed map is served.
      const board::modbus::ModbusMap map =
          map_file_.empty() ? board::modbus::ModbusMap{} : board::modbus::ReadModbusMap(map_file_);
      const time::RealClock clock(time_scale_);
      // The clock and the map are declared first and so outlive the server. The address and the
      // rig's constants have no check at the parse, so errors in them surface here, inside
      // RunReported.
      board::modbus::RigServer server(board::modbus::ParseModbusAddress(address_), clock, map,
                                      board::ParseRigConstants(rig_));
      // Installed before the port is announced: a script that waits for that line may interrupt at
      // once and still get an orderly stop.
      std::signal(SIGINT, RequestStop);
      std::signal(SIGTERM, RequestStop);
      // Asks the server for the port instead of repeating the option, as port 0 leaves the choice
      // open until the server listens.
      std::fprintf(stderr, "veltrane-data: serving the rig over Modbus TCP on port %d\n",
                   server.Port());
      server.Serve(stop_requested);
    });
  }

 private:
  std::string address_ = "127.0.0.1:1502";
  std::string map_file_;
  std::string rig_;
  double time_scale_ = 1.0;
};

const bool kRegistered = RegisterCommandOf<ServeRigCommand>(
    "serve-rig", "Serve the simulated rig as a Modbus TCP module (until interrupted)");

}  // namespace

}  // namespace veltrane::app::cli
