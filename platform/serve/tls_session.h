// SPDX-License-Identifier: MIT
// One connection's TLS, over its socket made non-blocking: every call does what it can at once and
// says, when it has to wait, what for (Wanted: POLLIN or POLLOUT), so that a handshake or a read
// can wait among others on one thread. Its writes never raise SIGPIPE: a client gone is an error.
#pragma once

#include <openssl/types.h>
#include <sys/types.h>

#include <cstddef>
#include <memory>

namespace veltrane::serve {

class TlsSession {
 public:
  // The server's side of a session on `socket` (left open when the session ends); null when
  // OpenSSL cannot make one.
  static std::shared_ptr<TlsSession> Accept(SSL_CTX* context, int socket);
  ~TlsSession();
  TlsSession(const TlsSession&) = delete;
  TlsSession& operator=(const TlsSession&) = delete;

  enum class Handshake { Done, Waiting, Failed };
  // Takes the handshake as far as it goes now.
  Handshake Step();
  bool Handshaken() const { return handshaken_; }
  // The handshake failed because the client spoke plain HTTP.
  bool AskedInPlainHttp() const { return plain_http_; }
  // As recv and send on a non-blocking socket: bytes, 0 at the end of the stream, or -1 with
  // errno EAGAIN when the socket must be waited for (see Wanted), another errno on failure.
  ssize_t Read(char* data, std::size_t size);
  ssize_t Write(const char* data, std::size_t size);
  // Decrypted bytes held already: there is more to read without the socket.
  bool Buffered() const;
  // What the last call waits for from the socket (0: nothing).
  short Wanted() const { return wanted_; }
  // Whether the client has ended its side (nothing it sent is lost: a record is kept for Read).
  bool PeerClosed();
  // Tells the client the session ends (once; nothing after a failure).
  void Shutdown();

 private:
  explicit TlsSession(int socket) : socket_(socket) {}
  // What an OpenSSL call's result means, as Read and Write tell it.
  ssize_t Outcome(int result);

  int socket_;  // where the BIO finds it
  SSL* ssl_ = nullptr;
  short wanted_ = 0;
  bool handshaken_ = false;
  bool failed_ = false;
  bool plain_http_ = false;
  bool shut_ = false;
};

}  // namespace veltrane::serve
