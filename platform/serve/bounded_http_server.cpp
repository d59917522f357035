// SPDX-License-Identifier: MIT
#include "platform/serve/bounded_http_server.h"

#include <sys/socket.h>
#include <unistd.h>

namespace veltrane::serve {

BoundedHttpServer::BoundedHttpServer(RequestBounds bounds, std::string refusal_headers,
                                     std::function<void(int status)> refused)
    : bounds_(bounds), refusal_headers_(std::move(refusal_headers)), refused_(std::move(refused)) {}

void BoundedHttpServer::DeepenBacklog() {
  // A socket listening already takes a new backlog from a second listen.
  if (svr_sock_ != INVALID_SOCKET) ::listen(svr_sock_, SOMAXCONN);
}

bool BoundedHttpServer::process_and_close_socket(socket_t socket) {
  BoundedStream stream(socket, bounds_, std::chrono::seconds(read_timeout_sec_),
                       std::chrono::seconds(write_timeout_sec_), refusal_headers_);
  bool served = false;
  for (std::size_t left = keep_alive_max_count_;
       left > 0 && stream.AwaitRequest(std::chrono::seconds(keep_alive_timeout_sec_), svr_sock_);
       --left) {
    stream.BeginRequest();
    bool closed = false;
    served = process_request(stream, left == 1, closed, nullptr);
    if (!served || closed || stream.Refused() || stream.ResponseEndsConnection()) break;
  }
  if (stream.Refused()) {
    refused_(stream.Refusal());
    stream.Linger();
  }
  shutdown(socket, SHUT_RDWR);
  close(socket);
  return served;
}

}  // namespace veltrane::serve
