// SPDX-License-Identifier: MIT
// A Machine on the headless front-end with a virtual clock, whose ports go through a recording
// trace to whichever board a test plugs in; the screen in 80 x 43 text, where rows 40 and 41 exist.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/board_state.h"
#include "board/ports/port_trace.h"
#include "board/register_board.h"
#include "platform/files/drive_map.h"
#include "platform/frontend/headless/headless_front_end.h"
#include "platform/machine/machine.h"
#include "platform/time/clock.h"

namespace veltrane::board {

// Passes every access to the board plugged in; reads 0xFF while none is.
class BoardSocket final : public io::PortIo {
 public:
  void Plug(io::PortIo& board) { board_ = &board; }
  std::uint8_t In(std::uint16_t port) override {
    return board_ != nullptr ? board_->In(port) : 0xFF;
  }
  void Out(std::uint16_t port, std::uint8_t value) override {
    if (board_ != nullptr) board_->Out(port, value);
  }

 private:
  io::PortIo* board_ = nullptr;
};

inline ports::PortAccess R(std::uint16_t port, std::uint8_t value) {
  return {ports::PortDirection::Read, port, value, 0.0};
}
inline ports::PortAccess W(std::uint16_t port, std::uint8_t value) {
  return {ports::PortDirection::Write, port, value, 0.0};
}

// The accesses without their times, for comparing sequences.
inline std::vector<ports::PortAccess> Untimed(std::vector<ports::PortAccess> accesses) {
  for (ports::PortAccess& access : accesses) access.seconds = 0.0;
  return accesses;
}

inline std::string TrimmedRight(std::string text) {
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

class BoardFixture : public ::testing::Test {
 protected:
  BoardFixture() { machine_.Screen().SetMode(screen::Mode::Text43); }

  void Plug(io::PortIo& board) { socket_.Plug(board); }
  const std::vector<ports::PortAccess>& Accesses() const { return trace_.Accesses(); }
  std::string Row(int row) { return TrimmedRight(machine_.Screen().RowText(row)); }

  time::VirtualClock clock_;
  frontend::headless::HeadlessFrontEnd front_end_{clock_};
  files::DriveMap drives_;
  BoardSocket socket_;
  ports::RecordingPorts trace_{socket_, &clock_};
  machine::Machine machine_{front_end_, clock_, trace_, drives_};
  BoardState state_;
  RegisterBoard registers_{state_, machine_};
};

}  // namespace veltrane::board
