// SPDX-License-Identifier: MIT
#include "platform/serve/head_waiter.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <iterator>

#include "platform/serve/request_head.h"

namespace veltrane::serve {

namespace {

// The longest poll, so that a deadline is never missed by much whatever the clock does.
constexpr auto kLongestWait = std::chrono::seconds(1);

bool Handshaking(const HeadWaiter::Connection& connection) {
  return connection.transport.Tls() != nullptr && !connection.transport.Tls()->Handshaken();
}

}  // namespace

HeadWaiter::HeadWaiter(const RequestBounds& bounds, Handler whole, Handler stalled)
    : bounds_(bounds),
      whole_(std::move(whole)),
      stalled_(std::move(stalled)),
      wake_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)),
      thread_([this] { Watch(); }) {}

HeadWaiter::~HeadWaiter() {
  Stop();
  if (wake_ >= 0) close(wake_);
}

void HeadWaiter::Park(Connection connection, std::chrono::seconds idle) {
  {
    std::lock_guard lock(mutex_);
    if (!stopped_) {
      // A head a worker found begun has its head time from now (its first bytes came just
      // before), not the idle time of a connection that has sent nothing.
      const bool begun = !connection.received.empty();
      auto deadline = std::chrono::steady_clock::now() + (begun ? bounds_.head_time : idle);
      if (Handshaking(connection)) deadline = std::min(deadline, connection.handshake_deadline);
      arriving_.push_back({std::move(connection), deadline, begun});
      const std::uint64_t one = 1;
      (void)!write(wake_, &one, sizeof one);
      return;
    }
  }
  connection.transport.Close();
}

void HeadWaiter::Stop() {
  {
    std::lock_guard lock(mutex_);
    stopped_ = true;
    const std::uint64_t one = 1;
    (void)!write(wake_, &one, sizeof one);
  }
  // Once it returns, no connection is handed on any more.
  if (thread_.joinable()) thread_.join();
}

bool HeadWaiter::Take(Parked& parked, std::chrono::steady_clock::time_point now) {
  Connection& connection = parked.connection;
  if (Handshaking(connection)) {
    // The step's work (its keys, its signature) is a worker's: this thread only waits.
    whole_(std::move(connection));
    return true;
  }
  const std::size_t most = bounds_.HeadBytes();
  char chunk[4096];
  for (;;) {
    const std::size_t room = std::min(sizeof chunk, most - connection.received.size());
    const ssize_t got = connection.transport.Receive(chunk, room);
    if (got < 0 && errno == EAGAIN) break;
    if (got <= 0) {
      // The client has gone: a head begun goes to a worker, which finds it short.
      if (connection.received.empty()) {
        connection.transport.Close();
      } else {
        whole_(std::move(connection));
      }
      return true;
    }
    connection.received.append(chunk, static_cast<std::size_t>(got));
    if (!parked.begun) {
      parked.begun = true;
      parked.deadline = now + bounds_.head_time;
    }
    if (HeadReceived(connection.received, most)) {
      whole_(std::move(connection));
      return true;
    }
  }
  return false;
}

void HeadWaiter::Watch() {
  std::vector<Parked> parked;
  std::vector<pollfd> entries;
  for (;;) {
    {
      std::lock_guard lock(mutex_);
      if (stopped_) break;
      std::move(arriving_.begin(), arriving_.end(), std::back_inserter(parked));
      arriving_.clear();
    }
    auto now = std::chrono::steady_clock::now();
    auto until = now + kLongestWait;
    entries.assign(1, pollfd{wake_, POLLIN, 0});
    for (const Parked& each : parked) {
      // Bytes TLS holds already are not the socket's to tell.
      until = std::min(until, each.connection.transport.Buffered() ? now : each.deadline);
      const Transport& transport = each.connection.transport;
      entries.push_back(pollfd{transport.Socket(), transport.PollEvents(POLLIN), 0});
    }
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(until - now).count();
    if (poll(entries.data(), entries.size(), static_cast<int>(std::max<long long>(wait, 0))) < 0 &&
        errno != EINTR) {
      break;
    }
    std::uint64_t count = 0;
    (void)!read(wake_, &count, sizeof count);
    now = std::chrono::steady_clock::now();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < parked.size(); ++i) {
      Parked& each = parked[i];
      bool gone =
          (entries[i + 1].revents != 0 || each.connection.transport.Buffered()) && Take(each, now);
      if (!gone && now >= each.deadline) {
        if (each.begun) {
          stalled_(std::move(each.connection));
        } else {
          each.connection.transport.Close();
        }
        gone = true;
      }
      if (gone) continue;
      if (kept != i) parked[kept] = std::move(each);
      ++kept;
    }
    parked.resize(kept);
  }
  std::lock_guard lock(mutex_);
  std::move(arriving_.begin(), arriving_.end(), std::back_inserter(parked));
  arriving_.clear();
  for (const Parked& each : parked) each.connection.transport.Close();
}

}  // namespace veltrane::serve
