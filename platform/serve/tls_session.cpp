// SPDX-License-Identifier: MIT
#include "platform/serve/tls_session.h"

#include <fcntl.h>
#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <climits>

namespace veltrane::serve {

namespace {

// Runs the server side of TLS over a socket it makes non-blocking, with results shaped like those
// of recv and send. OpenSSL reaches the socket through a BIO made here, whose callbacks mark a
// would-block result as one to retry. Outcome turns each handshake, read, write or peek result
// into a count, 0 at the end, or -1 with errno, and notes in wanted_ what to poll for. Accept
// comes first, then Step until Done. A failure is final: failed_ stops later calls from reaching
// OpenSSL.
int SocketOf(BIO* bio) { return *static_cast<const int*>(BIO_get_data(bio)); }

bool Retry(ssize_t result) {
  return result < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR);
}

// OpenSSL's own socket BIO writes with write(), which raises SIGPIPE when the client has gone.
int SocketWrite(BIO* bio, const char* data, int size) {
  BIO_clear_retry_flags(bio);
  const ssize_t sent = send(SocketOf(bio), data, static_cast<std::size_t>(size), MSG_NOSIGNAL);
  // Without the retry mark OpenSSL would take a full socket buffer for a broken connection.
  if (Retry(sent)) BIO_set_retry_write(bio);
  return static_cast<int>(sent);
}

int SocketRead(BIO* bio, char* data, int size) {
  BIO_clear_retry_flags(bio);
  const ssize_t got = recv(SocketOf(bio), data, static_cast<std::size_t>(size), 0);
  if (Retry(got)) BIO_set_retry_read(bio);
  return static_cast<int>(got);
}

long SocketControl(BIO*, int command, long, void*) {
  return command == BIO_CTRL_FLUSH ? 1 : 0;  // nothing is held back
}

// Made once, on first use, and shared by all sessions; initialising a local static is thread-safe.
BIO_METHOD* SocketMethod() {
  static BIO_METHOD* const method = [] {
    BIO_METHOD* made = BIO_meth_new(BIO_get_new_index() | BIO_TYPE_SOURCE_SINK, "live view socket");
    BIO_meth_set_write(made, SocketWrite);
    BIO_meth_set_read(made, SocketRead);
    BIO_meth_set_ctrl(made, SocketControl);
    return made;
  }();
  return method;
}

// OpenSSL takes lengths as int, so a larger request is cut and the result says how much was done.
int Clamped(std::size_t size) { return static_cast<int>(std::min<std::size_t>(size, INT_MAX)); }

}  // namespace

std::shared_ptr<TlsSession> TlsSession::Accept(SSL_CTX* context, int socket) {
  const int flags = fcntl(socket, F_GETFL);
  if (flags < 0 || fcntl(socket, F_SETFL, flags | O_NONBLOCK) < 0) return nullptr;
  std::shared_ptr<TlsSession> session(new TlsSession(socket));
  session->ssl_ = SSL_new(context);
  BIO* bio = BIO_new(SocketMethod());
  if (session->ssl_ == nullptr || bio == nullptr) {
    // BIO_free accepts null, and the session's destructor frees the SSL.
    BIO_free(bio);
    return nullptr;
  }
  // The BIO keeps the address of socket_, so the session must not move in memory while its SSL
  // lives.
  BIO_set_data(bio, &session->socket_);
  BIO_set_init(bio, 1);
  // Given as both reader and writer, the BIO passes wholly to the SSL, and SSL_free releases it.
  SSL_set_bio(session->ssl_, bio, bio);
  SSL_set_accept_state(session->ssl_);
  return session;
}

// The socket itself is not closed here.
TlsSession::~TlsSession() { SSL_free(ssl_); }

ssize_t TlsSession::Outcome(int result) {
  wanted_ = 0;
  if (result > 0) return result;
  switch (SSL_get_error(ssl_, result)) {
    case SSL_ERROR_WANT_READ:
      // Not tied to the caller's direction: a write may have to wait for input, and a read for
      // room to send.
      wanted_ = POLLIN;
      errno = EAGAIN;
      return -1;
    case SSL_ERROR_WANT_WRITE:
      wanted_ = POLLOUT;
      errno = EAGAIN;
      return -1;
    case SSL_ERROR_ZERO_RETURN:
      return 0;
    default:
      failed_ = true;
      // Read before the queue is cleared, and only before the handshake is done: the client spoke
      // plain HTTP to the TLS port.
      plain_http_ = !handshaken_ && ERR_GET_REASON(ERR_peek_error()) == SSL_R_HTTP_REQUEST;
      // The queue is this thread's: what failed here must not be found by the next call.
      ERR_clear_error();
      // EAGAIN would tell the caller to wait and try again, so a final failure must not leave it
      // standing.
      if (errno == 0 || errno == EAGAIN) errno = ECONNRESET;
      return -1;
  }
}

TlsSession::Handshake TlsSession::Step() {
  if (handshaken_) return Handshake::Done;
  if (failed_) return Handshake::Failed;
  ERR_clear_error();
  errno = 0;
  if (Outcome(SSL_do_handshake(ssl_)) > 0) {
    handshaken_ = true;
    return Handshake::Done;
  }
  // An end of the stream gives 0 without setting failed_, so errno is looked at too.
  return failed_ || errno != EAGAIN ? Handshake::Failed : Handshake::Waiting;
}

ssize_t TlsSession::Read(char* data, std::size_t size) {
  if (failed_) {
    errno = ECONNRESET;
    return -1;
  }
  ERR_clear_error();
  errno = 0;
  return Outcome(SSL_read(ssl_, data, Clamped(size)));
}

ssize_t TlsSession::Write(const char* data, std::size_t size) {
  if (failed_) {
    errno = ECONNRESET;
    return -1;
  }
  ERR_clear_error();
  errno = 0;
  return Outcome(SSL_write(ssl_, data, Clamped(size)));
}

// Not SSL_has_pending: a part of a record is held too, and what it needs is the socket's.
bool TlsSession::Buffered() const { return SSL_pending(ssl_) > 0; }

bool TlsSession::PeerClosed() {
  if (failed_) return true;
  char byte = 0;
  ERR_clear_error();
  errno = 0;
  // Peeking leaves the byte for the next Read; with nothing to read yet, EAGAIN means the peer is
  // still there.
  const ssize_t got = Outcome(SSL_peek(ssl_, &byte, 1));
  return got == 0 || (got < 0 && errno != EAGAIN);
}

void TlsSession::Shutdown() {
  // The closing alert is sent at most once, and not on a failed or unfinished session, where
  // OpenSSL does not allow SSL_shutdown.
  if (shut_ || failed_ || !handshaken_) return;
  shut_ = true;
  ERR_clear_error();
  // Sent as far as the socket takes it now: the client's answer is not waited for.
  if (SSL_shutdown(ssl_) < 0) ERR_clear_error();
}

}  // namespace veltrane::serve
