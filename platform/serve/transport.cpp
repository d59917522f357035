// SPDX-License-Identifier: MIT
#include "platform/serve/transport.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace veltrane::serve {

namespace {

// Carries a connection's bytes through its TLS session when it has one and straight over the
// socket otherwise. Receive and Send retry interrupted calls and report EWOULDBLOCK as EAGAIN, so
// a caller has one errno to test before turning to Wait. Wait polls for the caller's events plus
// whatever the session's last call still needs.
int Milliseconds(std::chrono::steady_clock::duration duration) {
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(duration).count();
  // A negative duration becomes 0, since poll would take a negative timeout as no limit at all.
  return static_cast<int>(std::clamp<long long>(ms, 0, 1000LL * 1000));
}

}  // namespace

ssize_t Transport::Receive(char* data, std::size_t size) const {
  for (;;) {
    const ssize_t got = tls_ ? tls_->Read(data, size) : recv(socket_, data, size, MSG_DONTWAIT);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0 && errno == EWOULDBLOCK) errno = EAGAIN;
    return got;
  }
}

ssize_t Transport::Send(const char* data, std::size_t size) const {
  for (;;) {
    const ssize_t sent = tls_ ? tls_->Write(data, size) : send(socket_, data, size, MSG_NOSIGNAL);
    if (sent < 0 && errno == EINTR) continue;
    if (sent < 0 && errno == EWOULDBLOCK) errno = EAGAIN;
    return sent;
  }
}

short Transport::PollEvents(short events) const {
  // A TLS read may need to write first, and a write to read.
  return tls_ ? static_cast<short>(events | tls_->Wanted()) : events;
}

bool Transport::Wait(short events, std::chrono::steady_clock::duration timeout) const {
  // Decrypted bytes no longer show on the socket, so poll could sleep while Receive has data to
  // give.
  if ((events & POLLIN) != 0 && Buffered()) return true;
  pollfd entry{socket_, PollEvents(events), 0};
  for (;;) {
    const int ready = poll(&entry, 1, Milliseconds(timeout));
    if (ready < 0 && errno == EINTR) continue;
    return ready > 0 && (entry.revents & (entry.events | POLLHUP | POLLERR)) != 0;
  }
}

bool Transport::PeerClosed() const {
  pollfd entry{socket_, POLLIN, 0};
  if (!Buffered() && poll(&entry, 1, 0) <= 0) return false;
  if (tls_) return tls_->PeerClosed();
  // Peeking leaves the byte for the next Receive; a result of 0 is the end of the stream.
  char byte = 0;
  return recv(socket_, &byte, 1, MSG_PEEK | MSG_DONTWAIT) == 0;
}

void Transport::EndWriting() const {
  if (tls_) tls_->Shutdown();
  shutdown(socket_, SHUT_WR);
}

void Transport::Close() const {
  // The session's closing message needs the socket, so it goes out before the shutdown.
  if (tls_) tls_->Shutdown();
  shutdown(socket_, SHUT_RDWR);
  close(socket_);
}

}  // namespace veltrane::serve
