// SPDX-License-Identifier: MIT
// The HTTP library's server with every request's head read through a BoundedStream (so within
// bounds, and with no ranges: a response is always its whole body), a connection ended as soon as
// its response says so, and a listen backlog deep enough for a crowd arriving at once. A worker
// takes a connection only once its next head has arrived: until then the connection waits in a
// HeadWaiter, holding no worker. With a certificate, every connection is TLS, and its handshake
// waits there too between its steps.
#pragma once

#include <httplib.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "platform/serve/bounded_stream.h"
#include "platform/serve/head_waiter.h"
#include "platform/serve/tls_certificate.h"

namespace veltrane::serve {

class ConnectionPool;

class BoundedHttpServer final : public httplib::Server {
 public:
  // `workers`: connections served at once. `refusal_headers`: the header lines every refusal of
  // a request's head carries; `refused` is told the status of each such refusal, once sent.
  // `certificate`: null for plain HTTP.
  BoundedHttpServer(RequestBounds bounds, std::size_t workers, std::string refusal_headers,
                    std::function<void(int status)> refused,
                    std::shared_ptr<TlsCertificate> certificate = nullptr);

  // After a bind: lets the system queue as many connections as it allows while the workers are
  // busy, instead of the library's handful (past which a client waits for its connect to retry).
  void DeepenBacklog();

 private:
  bool process_and_close_socket(socket_t socket) override;
  // Serves the connection's requests while their heads have arrived, and parks it when not (or
  // while its TLS handshake waits for the client).
  void Serve(HeadWaiter::Connection connection);
  // Takes the TLS handshake as far as it goes now; whether the connection is to be served on.
  bool Handshake(HeadWaiter::Connection& connection);
  void RefuseStalled(const HeadWaiter::Connection& connection);
  void RefusePlainHttp(const HeadWaiter::Connection& connection);

  RequestBounds bounds_;
  std::string refusal_headers_;
  std::function<void(int status)> refused_;
  std::shared_ptr<TlsCertificate> certificate_;
  ConnectionPool* pool_ = nullptr;  // the listening server's, while it listens
  HeadWaiter heads_;
};

}  // namespace veltrane::serve
