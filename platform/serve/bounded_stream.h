// SPDX-License-Identifier: MIT
// A connection's socket as the HTTP library reads and writes it. Each request's head is read here
// first, within bounds: a request line, header lines or a whole head past them, or a head that
// takes too long, is refused with its own answer before the library sees any of it. The library
// then reads the head without its Range lines (every answer is whole), and what follows as sent.
// A head the library would let pass though RFC 9112 forbids it is refused with 400.
#pragma once

#include <httplib.h>

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/serve/transport.h"

namespace veltrane::serve {

struct RequestBounds {
  std::size_t request_line_bytes = 8192;  // past it: 414
  std::size_t header_lines = 100;         // past it: 431
  std::size_t header_bytes = 8192;        // the header lines together; past it: 431
  std::chrono::seconds head_time{5};      // a head not complete by then: 408

  // The most a head can hold and be within bounds.
  std::size_t HeadBytes() const { return request_line_bytes + header_bytes + 4; }
};

class BoundedStream final : public httplib::Stream {
 public:
  // `refusal_headers` are the header lines ("Name: value\r\n" each) a refusal carries.
  // `received`: what was read from the connection before, to be read first.
  BoundedStream(Transport transport, const RequestBounds& bounds, std::chrono::seconds read_timeout,
                std::chrono::seconds write_timeout, std::string refusal_headers,
                std::string received = {});

  // Takes what the connection holds now without waiting, and tells whether a whole head is there to
  // be read (or as much as its bounds allow, or the client has closed its side), so that a worker
  // never waits for a head.
  bool HeadArrived();
  // What was received and not yet read: handed on with the socket when the stream ends unused.
  std::string TakeReceived();
  // The bytes from here on are a new request's head until its blank line.
  void BeginRequest();
  // The head was refused (the refusal has been sent): the connection is to end.
  bool Refused() const { return refusal_ != 0; }
  // The status it was refused with (0: none).
  int Refusal() const { return refusal_; }
  // The last response told the client the connection ends ("Connection: close").
  bool ResponseEndsConnection() const { return response_ends_connection_; }
  // Refuses a head that has not arrived in time (the refusal is sent as far as the socket takes
  // it within the write timeout).
  void RefuseStalledHead();
  // Refuses a request in plain HTTP where TLS was due, at once (what it sent and has arrived is
  // read and dropped, so that the refusal is not cut by a reset).
  void RefusePlainHttp();
  // After a refusal: lets the client read it before the socket closes, discarding a little of
  // what it still sends (a bounded amount, for a bounded time).
  void Linger();

  bool is_readable() const override;
  bool is_writable() const override;
  ssize_t read(char* ptr, size_t size) override;
  ssize_t write(const char* ptr, size_t size) override;
  void get_remote_ip_and_port(std::string& ip, int& port) const override;
  void get_local_ip_and_port(std::string& ip, int& port) const override;
  socket_t socket() const override { return transport_.Socket(); }

 private:
  // Reads the head up to its blank line; false once refused (or the socket failed).
  bool ReadHead();
  bool TakeHeadByte(char byte);
  ssize_t Fill();
  void Refuse(int status, std::string_view reason, std::string_view text);

  Transport transport_;
  const RequestBounds& bounds_;
  std::chrono::seconds read_timeout_;
  std::chrono::seconds write_timeout_;
  std::string refusal_headers_;
  std::string received_;
  std::size_t at_ = 0;  // in received_: what is read up to here
  bool peer_closed_ = false;
  // The head: still to be read, or read and being handed on.
  bool in_head_ = false;
  std::string head_;
  std::size_t head_at_ = 0;
  bool in_request_line_ = false;
  std::size_t line_bytes_ = 0;
  std::size_t header_lines_ = 0;
  std::size_t header_bytes_ = 0;
  std::chrono::steady_clock::time_point head_deadline_{};
  bool response_started_ = false;
  bool response_ends_connection_ = false;
  int refusal_ = 0;
};

}  // namespace veltrane::serve
