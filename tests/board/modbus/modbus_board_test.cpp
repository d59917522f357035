// SPDX-License-Identifier: MIT
// The Modbus board against a peer that takes requests and never answers: each request is held to
// the map's deadline and tried again a bounded number of times, a pulse count is never sent twice,
// and the failure names the board, the registers and why.
#include "board/modbus/modbus_board.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "board/ports/open_bus.h"
#include "platform/files/drive_map.h"
#include "platform/frontend/headless/headless_front_end.h"
#include "platform/runtime/runtime_error.h"

namespace veltrane::board::modbus {
namespace {

// Listens on a free loopback port; takes every connection and every byte sent, answers nothing.
class SilentPeer {
 public:
  // Port 0 in the zeroed address lets the system choose a free port. The thread starts last, once
  // the listener it polls is ready.
  SilentPeer() {
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(listener_, 8) != 0) {
      throw std::runtime_error("cannot listen on loopback");
    }
    socklen_t length = sizeof address;
    // Reads back the port the system chose, in network byte order.
    getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { Take(); });
  }
  // The thread is joined before the listener is closed, so Take never polls a closed descriptor.
  // The wait is short because each poll there ends after at most 20 ms.
  ~SilentPeer() {
    stop_.store(true);
    thread_.join();
    close(listener_);
  }
  SilentPeer(const SilentPeer&) = delete;
  SilentPeer& operator=(const SilentPeer&) = delete;

  std::string Port() const { return std::to_string(port_); }
  int Connections() const { return connections_.load(); }
  int BytesReceived() const { return bytes_.load(); }

 private:
  // Runs on the peer's own thread. The client list is local to it, and the flag and counters it
  // shares with the test thread are atomic.
  void Take() {
    std::vector<int> clients;
    while (!stop_.load()) {
      // Rebuilt every round with the listener at index 0 and the clients from 1 on, so a client
      // accepted in this round is first watched in the next.
      std::vector<pollfd> watched{{listener_, POLLIN, 0}};
      for (const int client : clients) watched.push_back({client, POLLIN, 0});
      if (poll(watched.data(), watched.size(), 20) <= 0) continue;
      for (std::size_t k = 1; k < watched.size(); ++k) {
        char bytes[512];
        if (watched[k].revents != 0) {
          const ssize_t got = read(watched[k].fd, bytes, sizeof bytes);
          if (got > 0) bytes_ += static_cast<int>(got);
        }
      }
      if ((watched[0].revents & POLLIN) != 0) {
        clients.push_back(accept(listener_, nullptr, nullptr));
        ++connections_;
      }
    }
    // Connections are held open until the peer stops, so the board meets silence and has to run
    // into its deadline.
    for (const int client : clients) close(client);
  }

  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<int> connections_{0};
  std::atomic<int> bytes_{0};
  std::thread thread_;
};

class ModbusBoardTest : public ::testing::Test {
 protected:
  // Keeps the tests short, and is the 0.1 s named in the expected messages.
  ModbusBoardTest() { map_.timeout_seconds = 0.1; }
  ModbusBoard BoardAt(const std::string& port) {
    return ModbusBoard("modbus:127.0.0.1:" + port, {"127.0.0.1", port}, map_, machine_);
  }
  // Turns the error into text to compare. A request that succeeds gives a text that matches none
  // of the expected ones, and exceptions of other types pass through and fail the test.
  static std::string FailureOf(const std::function<void()>& request) {
    try {
      request();
    } catch (const runtime::RuntimeError& error) {
      return error.what();
    }
    return "no failure";
  }

  ModbusMap map_;
  frontend::headless::HeadlessFrontEnd front_end_;
  files::DriveMap drives_;
  ports::OpenBus no_ports_;
  machine::Machine machine_{front_end_, front_end_.Clock(), no_ports_, drives_};
};

// 7 + 1 + 2 + 2 bytes.
constexpr int kWriteRequestBytes = 12;  // MBAP header, function, address, value

TEST_F(ModbusBoardTest, AReadWithNoAnswerIsTriedAgainOnANewConnectionWithinItsDeadline) {
  const SilentPeer peer;
  ModbusBoard board = BoardAt(peer.Port());
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(FailureOf([&] { board.ReadInputs(1); }),
            "board modbus:127.0.0.1:" + peer.Port() +
                ": reading input registers 0-63: no answer within 0.1 s, 3 tries (Connection "
                "timed out)");
  // Three tries of 0.1 s take about 0.3 s; the wide bound leaves room for a slow test machine.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
  EXPECT_EQ(peer.Connections(), 3);
}

TEST_F(ModbusBoardTest, APulseCountThatMayHaveArrivedIsNotSentAgain) {
  const SilentPeer peer;
  ModbusBoard board = BoardAt(peer.Port());
  // The count is relative, so a second copy of a request that had arrived would move the stepper
  // another 20 pulses. Down is sent as a negative number.
  EXPECT_EQ(FailureOf([&] { board.PulseGas(GasDirection::Down, 20, 0.02); }),
            "board modbus:127.0.0.1:" + peer.Port() +
                ": writing holding register 8 (the gas stepper, -20 pulses): no answer within "
                "0.1 s (Connection timed out)");
  // One connection and the bytes of exactly one request show that nothing was repeated.
  EXPECT_EQ(peer.Connections(), 1);
  EXPECT_EQ(peer.BytesReceived(), kWriteRequestBytes);
  EXPECT_DOUBLE_EQ(front_end_.Clock().Now(), 20 * 0.02) << "the pulses' waits as on the ports";
}

TEST_F(ModbusBoardTest, AModuleThatIsNotThereIsNamedWithTheRefusal) {
  std::string port;
  {
    // The peer's destructor closes the listener at the end of this block, so its port number is
    // left with nobody listening and a connection is refused.
    const SilentPeer gone;
    port = gone.Port();
  }
  ModbusBoard board = BoardAt(port);
  // A load can be tried again, unlike a pulse count, because writing the same value twice leaves
  // the output where it was.
  EXPECT_EQ(FailureOf([&] { board.LoadOutput(2, 100); }),
            "board modbus:127.0.0.1:" + port +
                ": writing holding register 2 (output channel 74): no answer within 0.1 s, 3 "
                "tries (Connection refused)");
}

}  // namespace
}  // namespace veltrane::board::modbus
