// SPDX-License-Identifier: MIT
// The simulated rig served as a Modbus TCP module, through libmodbus's server side: the inputs
// answer with the rig model's counts at the clock's time, writes to the outputs' holding
// registers load the latches, and a pulse count written to the gas register steps the stepper.
// The board a program reaches with --board modbus: answers as --board sim does.
#pragma once

#include <atomic>
#include <string>
#include <vector>

#include "board/modbus/modbus_map.h"
#include "board/ports/sim_rig.h"
#include "board/rig/rig_constants.h"
#include "platform/time/clock.h"

// libmodbus's own names, declared here to keep its header out of ours.
struct _modbus;            // NOLINT(bugprone-reserved-identifier)
struct _modbus_mapping_t;  // NOLINT(bugprone-reserved-identifier)

namespace veltrane::board::modbus {

class RigServer {
 public:
  // Listens on `address` (port "0" picks a free one) and switches the rig, of `constants`, on at
  // the clock's time. Throws runtime::RuntimeError when it cannot listen.
  RigServer(const ModbusAddress& address, const time::Clock& clock, const ModbusMap& map = {},
            const RigConstants& constants = {});
  ~RigServer();
  RigServer(const RigServer&) = delete;
  RigServer& operator=(const RigServer&) = delete;

  // The port it listens on.
  int Port() const { return port_; }
  // Answers every client's requests, one at a time, until `stop` is set (looked at every 50 ms).
  // A client that hangs up or sends what is not Modbus is let go; others go on.
  void Serve(const std::atomic<bool>& stop);

  const ports::SimulatedRig& Rig() const { return rig_; }

 private:
  // One request of `client`; false when the client is to be let go.
  bool Answer(int client);
  void RefreshInputs();
  // After a write has been answered: the latches and the gas stepper take what it wrote.
  void TakeWrite(const std::uint8_t* request, int length);

  const time::Clock& clock_;
  ModbusMap map_;
  ports::SimulatedRig rig_;
  _modbus* context_ = nullptr;
  _modbus_mapping_t* registers_ = nullptr;
  int listener_ = -1;
  int port_ = 0;
  std::vector<int> clients_;
};

}  // namespace veltrane::board::modbus
