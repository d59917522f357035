// SPDX-License-Identifier: MIT
#include "board/modbus/rig_server.h"

#include <modbus/modbus.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/runtime/runtime_error.h"

namespace veltrane::board::modbus {

namespace {

// Serves a simulated rig to Modbus TCP clients from a single loop. Serve polls the listener and
// the clients, and Answer takes one request from each client that has something to read. Before a
// read, RefreshInputs copies the rig's counts into the register mapping that libmodbus replies
// from; after a write has been answered, TakeWrite carries the stored registers over to the rig.
// The clients share one libmodbus context, which Answer points at the client in hand, so requests
// must be handled one after another.
constexpr int kPollMilliseconds = 50;
constexpr int kBacklog = 4;
constexpr std::uint8_t kReadHolding = 0x03;
constexpr std::uint8_t kReadInput = 0x04;
constexpr std::uint8_t kWriteSingle = 0x06;
constexpr std::uint8_t kWriteMultiple = 0x10;

// Asks the socket itself, since a requested port of "0" leaves the choice to the system. Gives 0
// when the socket's name cannot be read.
int ListeningPort(int socket) {
  sockaddr_storage address{};
  socklen_t length = sizeof address;
  if (getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length) != 0) return 0;
  if (address.ss_family == AF_INET6)
    return ntohs(reinterpret_cast<const sockaddr_in6*>(&address)->sin6_port);
  return ntohs(reinterpret_cast<const sockaddr_in*>(&address)->sin_port);
}

// Modbus sends the high byte first: 0x01 0x2C is 300.
int Word(const std::uint8_t* bytes) { return bytes[0] << 8 | bytes[1]; }

}  // namespace

RigServer::RigServer(const ModbusAddress& address, const time::Clock& clock, const ModbusMap& map,
                     const RigConstants& constants)
    : clock_(clock), map_(map), rig_(clock.Now(), 0, constants) {
  context_ = modbus_new_tcp_pi(address.host.c_str(), address.port.c_str());
  if (context_ == nullptr) throw std::bad_alloc();
  listener_ = modbus_tcp_pi_listen(context_, kBacklog);
  if (listener_ == -1) {
    // Kept before modbus_free, which may change errno.
    const int error_number = errno;
    modbus_free(context_);
    throw runtime::RuntimeError(runtime::ErrorCode::Refused, {}, 0,
                                "cannot listen on " + address.host + ":" + address.port + ": " +
                                    modbus_strerror(error_number));
  }
  port_ = ListeningPort(listener_);
  modbus_set_indication_timeout(context_, 1, 0);
  const bool inputs_held = map_.input_table == InputTable::HoldingRegisters;
  // The mapping holds one unbroken run of holding registers, so it spans from the lowest used to
  // the highest, and registers in any gap between them are answered too. The defaults, outputs 0-7
  // and gas register 8, give nine registers from 0.
  int first_held = std::min(map_.first_output, map_.gas_register);
  int last_held = std::max(map_.first_output + kOutputCount - 1, map_.gas_register);
  if (inputs_held) {
    first_held = std::min(first_held, map_.first_input);
    last_held = std::max(last_held, map_.first_input + kInputCount - 1);
  }
  registers_ = modbus_mapping_new_start_address(
      0, 0, 0, 0, static_cast<unsigned>(first_held),
      static_cast<unsigned>(last_held - first_held + 1),
      inputs_held ? 0U : static_cast<unsigned>(map_.first_input), inputs_held ? 0U : kInputCount);
  if (registers_ == nullptr) throw std::bad_alloc();
}

RigServer::~RigServer() {
  for (const int client : clients_) close(client);
  close(listener_);
  // The context still holds the last client it was pointed at, whose descriptor is closed by now.
  modbus_set_socket(context_, -1);
  modbus_free(context_);
  modbus_mapping_free(registers_);
}

void RigServer::Serve(const std::atomic<bool>& stop) {
  while (!stop.load()) {
    // Built afresh each round, with the listener at index 0 and the clients after it, because
    // clients come and go.
    std::vector<pollfd> watched{{listener_, POLLIN, 0}};
    for (const int client : clients_) watched.push_back({client, POLLIN, 0});
    // Covers both the timeout and a failed or interrupted poll; either way `stop` is looked at
    // again.
    if (poll(watched.data(), watched.size(), kPollMilliseconds) <= 0) continue;
    std::vector<int> gone;
    for (std::size_t k = 1; k < watched.size(); ++k) {
      // Hang-ups and errors count as well as data: Answer then fails to receive and the client is
      // let go.
      if (watched[k].revents == 0) continue;
      if (!Answer(watched[k].fd)) gone.push_back(watched[k].fd);
    }
    // Erased only after the loop and before accept, because the system may give a closed
    // descriptor's number to the next client.
    for (const int client : gone) {
      close(client);
      clients_.erase(std::find(clients_.begin(), clients_.end(), client));
    }
    if ((watched[0].revents & POLLIN) != 0) {
      const int client = accept(listener_, nullptr, nullptr);
      if (client >= 0) clients_.push_back(client);
    }
  }
}

bool RigServer::Answer(int client) {
  modbus_set_socket(context_, client);
  std::uint8_t request[MODBUS_TCP_MAX_ADU_LENGTH];
  const int length = modbus_receive(context_, request);
  if (length == -1) return false;
  if (length == 0) return true;  // a request for another unit
  const std::uint8_t function = request[modbus_get_header_length(context_)];
  switch (function) {
    case kReadInput:
    case kReadHolding:
      // The counts must be in the mapping before modbus_reply reads it. Reads of holding registers
      // refresh too, since the map may keep the inputs there.
      RefreshInputs();
      [[fallthrough]];
    case kWriteSingle:
    case kWriteMultiple:
      if (modbus_reply(context_, request, length, registers_) == -1) return false;
      TakeWrite(request, length);
      return true;
    default:
      return modbus_reply_exception(context_, request, MODBUS_EXCEPTION_ILLEGAL_FUNCTION) != -1;
  }
}

void RigServer::RefreshInputs() {
  const double now = clock_.Now();
  std::uint16_t* inputs = registers_->tab_input_registers;
  // tab_registers begins at start_registers, not at register 0: with the run starting at 20 and
  // the inputs at 100, input 0 is at index 80.
  if (map_.input_table == InputTable::HoldingRegisters)
    inputs = registers_->tab_registers + (map_.first_input - registers_->start_registers);
  for (int k = 0; k < kInputCount; ++k)
    inputs[k] = static_cast<std::uint16_t>(rig_.InputCount(k, now));
}

void RigServer::TakeWrite(const std::uint8_t* request, int length) {
  const int header = modbus_get_header_length(context_);
  const std::uint8_t function = request[header];
  if ((function != kWriteSingle && function != kWriteMultiple) || length < header + 5) return;
  const int first = Word(request + header + 1);
  const int count = function == kWriteSingle ? 1 : Word(request + header + 3);
  const int start = static_cast<int>(registers_->start_registers);
  // libmodbus answers a write outside the registers with an exception and stores nothing.
  if (first < start || first + count > start + registers_->nb_registers) return;
  // Tells whether the request named an address, not whether its value changed, so writing the same
  // gas count twice steps the stepper twice.
  const auto written = [&](int address) { return address >= first && address < first + count; };
  bool outputs_written = false;
  for (int k = 0; k < kOutputCount; ++k) outputs_written |= written(map_.first_output + k);
  if (outputs_written) {
    ports::LatchCounts latches{};
    // Writing even one output loads all eight latches; the others take the values their registers
    // already hold. The cast restores the sign, so 0xFFFF becomes -1.
    for (int k = 0; k < kOutputCount; ++k)
      latches[static_cast<std::size_t>(k)] =
          static_cast<std::int16_t>(registers_->tab_registers[map_.first_output - start + k]);
    rig_.LoadLatches(latches, clock_.Now());
  }
  if (written(map_.gas_register))
    rig_.StepGas(static_cast<std::int16_t>(registers_->tab_registers[map_.gas_register - start]));
}

}  // namespace veltrane::board::modbus
