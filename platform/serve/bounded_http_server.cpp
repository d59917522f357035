// SPDX-License-Identifier: MIT
#include "platform/serve/bounded_http_server.h"

#include <sys/socket.h>

#include "platform/serve/connection_pool.h"

namespace veltrane::serve {

// Serves HTTP connections on pool workers without letting an idle one hold a worker. A new socket
// goes through process_and_close_socket to Serve, which takes any TLS handshake as far as it goes,
// answers requests whose heads have arrived, and otherwise parks the connection in heads_. The
// waiter's first callback queues another Serve on the pool, and its second refuses a stalled head.
// The first callback uses pool_, so nothing may be parked before new_task_queue has run.
BoundedHttpServer::BoundedHttpServer(RequestBounds bounds, std::size_t workers,
                                     std::string refusal_headers,
                                     std::function<void(int status)> refused,
                                     std::shared_ptr<TlsCertificate> certificate)
    : bounds_(bounds),
      refusal_headers_(std::move(refusal_headers)),
      refused_(std::move(refused)),
      certificate_(std::move(certificate)),
      heads_(
          bounds_,
          [this](HeadWaiter::Connection connection) {
            pool_->enqueue([this, connection = std::move(connection)]() mutable {
              Serve(std::move(connection));
            });
          },
          [this](const HeadWaiter::Connection& connection) { RefuseStalled(connection); }) {
  new_task_queue = [this, workers] {
    // The library owns and deletes the queue it is given; pool_ only borrows it.
    pool_ = new ConnectionPool(workers, std::chrono::seconds(5), [this] { heads_.Stop(); });
    return pool_;
  };
}

void BoundedHttpServer::DeepenBacklog() {
  // A socket listening already takes a new backlog from a second listen.
  if (svr_sock_ != INVALID_SOCKET) ::listen(svr_sock_, SOMAXCONN);
}

bool BoundedHttpServer::process_and_close_socket(socket_t socket) {
  // The library's keep-alive limit becomes the connection's own budget, which goes along when it
  // is parked.
  const auto requests = static_cast<std::size_t>(keep_alive_max_count_);
  if (!certificate_) {
    Serve({Transport(socket), {}, requests});
    return true;
  }
  auto tls = TlsSession::Accept(certificate_->Current().get(), socket);
  if (!tls) {
    // No session was made, so the bare socket is closed here.
    Transport(socket).Close();
    return true;
  }
  Serve({Transport(socket, std::move(tls)),
         {},
         requests,
         std::chrono::steady_clock::now() + bounds_.head_time});
  return true;
}

bool BoundedHttpServer::Handshake(HeadWaiter::Connection& connection) {
  TlsSession* tls = connection.transport.Tls();
  // Plain connections have no session, and one that comes back from the waiter may have finished
  // its handshake earlier.
  if (tls == nullptr || tls->Handshaken()) return true;
  switch (tls->Step()) {
    case TlsSession::Handshake::Done:
      return true;
    case TlsSession::Handshake::Waiting:
      // However slowly the client takes its part, no worker waits for it.
      heads_.Park(std::move(connection), std::chrono::seconds(keep_alive_timeout_sec_));
      // The connection has been moved into the waiter, so Serve must not touch it after this
      // false.
      return false;
    case TlsSession::Handshake::Failed:
      if (tls->AskedInPlainHttp()) {
        RefusePlainHttp(connection);
      } else {
        connection.transport.Close();
      }
      return false;
  }
  return false;
}

void BoundedHttpServer::Serve(HeadWaiter::Connection connection) {
  if (!Handshake(connection)) return;
  BoundedStream stream(connection.transport, bounds_, std::chrono::seconds(read_timeout_sec_),
                       std::chrono::seconds(write_timeout_sec_), refusal_headers_,
                       std::move(connection.received));
  for (; connection.requests_left > 0; --connection.requests_left) {
    if (!stream.HeadArrived()) {
      // Bytes of a half-received head go with the connection; the next Serve starts its stream
      // with them, which joins the parts.
      connection.received = stream.TakeReceived();
      heads_.Park(std::move(connection), std::chrono::seconds(keep_alive_timeout_sec_));
      return;
    }
    stream.BeginRequest();
    bool closed = false;
    // With one request left, the second argument has the library announce the close in its
    // response.
    const bool served = process_request(stream, connection.requests_left == 1, closed, nullptr);
    if (!served || closed || stream.Refused() || stream.ResponseEndsConnection()) break;
  }
  if (stream.Refused()) {
    refused_(stream.Refusal());
    // Closing with input still unread can reset the connection and lose the refusal on its way, so
    // the input is read off for a while first.
    stream.Linger();
  }
  // Parking returned earlier, so a connection that waits is not closed here.
  connection.transport.Close();
}

void BoundedHttpServer::RefuseStalled(const HeadWaiter::Connection& connection) {
  // On the waiter's thread: the refusal goes as far as the socket takes it now, and no lingering.
  BoundedStream stream(connection.transport, bounds_, std::chrono::seconds(0),
                       std::chrono::seconds(0), refusal_headers_);
  stream.RefuseStalledHead();
  refused_(stream.Refusal());
  connection.transport.Close();
}

void BoundedHttpServer::RefusePlainHttp(const HeadWaiter::Connection& connection) {
  // In the plain HTTP the client spoke, as far as the socket takes it now.
  BoundedStream stream(Transport(connection.transport.Socket()), bounds_, std::chrono::seconds(0),
                       std::chrono::seconds(0), refusal_headers_);
  // The stream's Transport is built from the socket alone, without the TLS session, so the answer
  // goes out unencrypted.
  stream.RefusePlainHttp();
  refused_(stream.Refusal());
  connection.transport.Close();
}

}  // namespace veltrane::serve
