// SPDX-License-Identifier: MIT
// A connection's bytes: as its socket carries them, or through TLS over it. Receive takes what
// has arrived without waiting; Wait is the one call that waits, for what the next call needs.
#pragma once

#include <httplib.h>

#include <chrono>
#include <cstddef>
#include <memory>

#include "platform/serve/tls_session.h"

namespace veltrane::serve {

class Transport {
 public:
  Transport() = default;
  explicit Transport(socket_t socket, std::shared_ptr<TlsSession> tls = nullptr)
      : socket_(socket), tls_(std::move(tls)) {}

  socket_t Socket() const { return socket_; }
  // Null on a plain connection.
  TlsSession* Tls() const { return tls_.get(); }

  // Bytes, 0 at the end of the stream, or -1: errno EAGAIN when nothing has arrived yet.
  ssize_t Receive(char* data, std::size_t size) const;
  // As much as the connection takes (on a plain one, once it is ready for writing, all of it);
  // -1 with errno EAGAIN when it takes nothing now.
  ssize_t Send(const char* data, std::size_t size) const;
  // Waits until the connection is ready for `events` (POLLIN, POLLOUT) or has failed; false when
  // the time runs out first.
  bool Wait(short events, std::chrono::steady_clock::duration timeout) const;
  // The events to poll the socket for, to learn when the connection is ready for `events`.
  short PollEvents(short events) const;
  // Bytes held already that Receive returns without the socket.
  bool Buffered() const { return tls_ && tls_->Buffered(); }
  // Whether the client has ended its side (what it sent before stays to be received).
  bool PeerClosed() const;
  // Ends this side's sending; the client's bytes can still be received.
  void EndWriting() const;
  void Close() const;

 private:
  socket_t socket_ = INVALID_SOCKET;
  std::shared_ptr<TlsSession> tls_;
};

}  // namespace veltrane::serve
