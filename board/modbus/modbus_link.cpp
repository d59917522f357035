// SPDX-License-Identifier: MIT
#include "board/modbus/modbus_link.h"

#include <modbus/modbus.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "platform/runtime/runtime_error.h"

namespace veltrane::board::modbus {

namespace {

// Carries register reads and writes over one libmodbus TCP connection, and turns failures into a
// RuntimeError naming the board and the operation. Reads and writes all pass through Request,
// which connects when needed, retries up to the map's limit and drops the connection after an
// unanswered request. An exception reply ends the request at once, since the module did answer.
// The caller's Retry value decides whether a request may be repeated after it was sent.
bool IsModbusException(int error_number) {
  return error_number >= EMBXILFUN && error_number <= EMBXGTAR;
}

std::string Seconds(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", seconds);
  return text;
}

}  // namespace

ModbusLink::ModbusLink(std::string board, ModbusAddress address, const ModbusMap& map)
    : board_(std::move(board)), address_(std::move(address)), map_(map) {
  // This only prepares the context; the connection is opened by the first request.
  context_ = modbus_new_tcp_pi(address_.host.c_str(), address_.port.c_str());
  if (context_ == nullptr) throw std::bad_alloc();
  modbus_set_slave(context_, map_.unit);
  // libmodbus takes a timeout as whole seconds plus microseconds: 1.5 s becomes 1 and 500000.
  const double whole = std::floor(map_.timeout_seconds);
  const auto seconds = static_cast<std::uint32_t>(whole);
  const auto microseconds = static_cast<std::uint32_t>((map_.timeout_seconds - whole) * 1e6);
  modbus_set_response_timeout(context_, seconds, microseconds);
  modbus_set_byte_timeout(context_, seconds, microseconds);
}

ModbusLink::~ModbusLink() {
  // modbus_free does not close the socket, so the connection is dropped first.
  Drop();
  modbus_free(context_);
}

bool ModbusLink::Connect() {
  if (connected_) return true;
  connected_ = modbus_connect(context_) == 0;
  return connected_;
}

void ModbusLink::Drop() {
  if (connected_) modbus_close(context_);
  connected_ = false;
}

void ModbusLink::Request(const std::function<int(_modbus*)>& request, const std::string& what,
                         Retry retry) {
  // With 2 retries there are at most 3 tries, and a failed connect uses one up.
  const int tries = 1 + map_.retries;
  int error_number = 0;
  int made = 0;
  for (; made < tries; ++made) {
    if (!Connect()) {
      error_number = errno;
      // Nothing was sent, so trying again is allowed under either Retry value.
      continue;
    }
    if (request(context_) != -1) return;
    // Saved before Drop, because closing the socket may overwrite errno.
    error_number = errno;
    if (IsModbusException(error_number)) {
      throw runtime::RuntimeError(runtime::ErrorCode::DeviceIoError, {}, 0,
                                  "board " + board_ + ": " + what +
                                      ": the module answered: " + modbus_strerror(error_number));
    }
    // A connection that failed a request is not trusted with the next: a late answer would be
    // taken for the next request's.
    Drop();
    if (retry == Retry::OnlyBeforeSending) {
      // The break skips the loop's own increment, so this try is counted here. One failed connect
      // followed by one failed send reports 2 tries.
      ++made;
      break;
    }
  }
  const std::string tried = made > 1 ? ", " + std::to_string(made) + " tries" : "";
  throw runtime::RuntimeError(runtime::ErrorCode::DeviceIoError, {}, 0,
                              "board " + board_ + ": " + what + ": no answer within " +
                                  Seconds(map_.timeout_seconds) + " s" + tried + " (" +
                                  modbus_strerror(error_number) + ")");
}

void ModbusLink::ReadRegisters(InputTable table, int first, int count, std::uint16_t* into,
                               const std::string& what) {
  Request(
      [&](modbus_t* context) {
        const int read = table == InputTable::InputRegisters
                             ? modbus_read_input_registers(context, first, count, into)
                             : modbus_read_registers(context, first, count, into);
        if (read != -1 && read != count) {
          // A reply of the wrong length needs an error code of its own for Request to report. This
          // one lies outside the module exception range, so the connection is dropped and the read
          // tried again.
          errno = EMBBADDATA;
          return -1;
        }
        return read;
      },
      what, Retry::AfterNoAnswer);
}

// Repeating this write leaves the register at the same value, so it may be retried even when the
// first attempt got through.
void ModbusLink::WriteRegister(int address, std::uint16_t value, const std::string& what) {
  Request([&](modbus_t* context) { return modbus_write_register(context, address, value); }, what,
          Retry::AfterNoAnswer);
}

// For values that act each time they are written: a missing answer does not prove that the module
// ignored the request.
void ModbusLink::WriteRegisterOnce(int address, std::uint16_t value, const std::string& what) {
  Request([&](modbus_t* context) { return modbus_write_register(context, address, value); }, what,
          Retry::OnlyBeforeSending);
}

}  // namespace veltrane::board::modbus
