// SPDX-License-Identifier: MIT
// The connections whose next request has not all arrived yet, watched by one thread instead of a
// worker each: what each sends is taken as it comes, and a connection goes back to the workers
// only once its head is whole, or, in a TLS handshake, once the next step can be taken. So clients
// that send their heads slowly, or keep connections open without asking anything, hold no worker,
// and a client that asks at once is answered at once however many of them there are.
#pragma once

#include <httplib.h>

#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/serve/bounded_stream.h"
#include "platform/serve/transport.h"

namespace veltrane::serve {

class HeadWaiter {
 public:
  struct Connection {
    Transport transport;
    std::string received;  // the next head, as far as it has arrived
    std::size_t requests_left = 0;
    // When its TLS handshake is to have ended, however often it is parked meanwhile.
    std::chrono::steady_clock::time_point handshake_deadline{};
  };
  using Handler = std::function<void(Connection)>;

  // `whole` takes a connection whose head has arrived (or as much as a head may hold, or whose
  // client has closed its side), or whose TLS handshake can take its next step; `stalled` one
  // whose head was begun and has not arrived within the bounds' head time. A connection that
  // sends nothing for its idle time is closed, and so is one whose handshake has not ended by its
  // deadline.
  HeadWaiter(const RequestBounds& bounds, Handler whole, Handler stalled);
  ~HeadWaiter();
  HeadWaiter(const HeadWaiter&) = delete;
  HeadWaiter& operator=(const HeadWaiter&) = delete;

  void Park(Connection connection, std::chrono::seconds idle);
  // Closes every connection parked, and those parked from now on at once; when it returns, no
  // connection is handed on any more.
  void Stop();

 private:
  struct Parked {
    Connection connection;
    std::chrono::steady_clock::time_point deadline;
    bool begun = false;
  };

  void Watch();
  // Takes what the socket holds; whether the connection is to leave the waiter.
  bool Take(Parked& parked, std::chrono::steady_clock::time_point now);

  const RequestBounds& bounds_;
  Handler whole_;
  Handler stalled_;
  std::mutex mutex_;
  std::vector<Parked> arriving_;
  bool stopped_ = false;
  int wake_ = -1;  // an eventfd: a connection has arrived, or the waiter is to stop
  std::thread thread_;
};

}  // namespace veltrane::serve
