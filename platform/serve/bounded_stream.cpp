// SPDX-License-Identifier: MIT
#include "platform/serve/bounded_stream.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>

#include "platform/serve/request_head.h"

namespace veltrane::serve {

namespace {

// Reads a request's head within limits of size, line count and time before the HTTP library sees
// any of it, then passes the body through. After BeginRequest the first read runs ReadHead, which
// draws chunks from Fill, counts them in TakeHeadByte, checks the finished head and drops its
// Range lines. Bytes received but not yet used stay in received_ from at_ on, so a head, its body
// and the next request may share a chunk. A refusal writes its own answer, after which read and
// write fail.
constexpr std::size_t kLingerBytes = std::size_t{64} * 1024;
constexpr auto kLingerTime = std::chrono::milliseconds(500);

void AddressOf(const sockaddr_storage& address, std::string& ip, int& port) {
  // Has room for an IPv6 address, the longer kind. For another address family it stays empty, and
  // so `ip` comes out empty and `port` unchanged.
  char text[INET6_ADDRSTRLEN] = {};
  if (address.ss_family == AF_INET) {
    const auto& v4 = reinterpret_cast<const sockaddr_in&>(address);
    inet_ntop(AF_INET, &v4.sin_addr, text, sizeof text);
    port = ntohs(v4.sin_port);
  } else if (address.ss_family == AF_INET6) {
    const auto& v6 = reinterpret_cast<const sockaddr_in6&>(address);
    inet_ntop(AF_INET6, &v6.sin6_addr, text, sizeof text);
    port = ntohs(v6.sin6_port);
  }
  ip = text;
}

// Leaves out the head's Range lines: every answer is its whole body, and a range list is not even
// parsed (the library's parser takes megabytes for a long one).
void DropRanges(std::string& head) {
  std::string kept;
  kept.reserve(head.size());
  for (std::size_t at = 0; at < head.size();) {
    // When no line end follows, find gives npos and the minimum makes `end` the head's size, so an
    // unfinished last line is taken whole.
    const std::size_t end = std::min(head.find('\n', at), head.size() - 1) + 1;
    const std::string_view line(head.data() + at, end - at);
    constexpr std::string_view kRange = "range:";
    const bool range = line.size() >= kRange.size() &&
                       std::equal(kRange.begin(), kRange.end(), line.begin(), [](char a, char b) {
                         // Header names match in either case. The cast matters because tolower is
                         // undefined for negative values other than EOF.
                         return a == std::tolower(static_cast<unsigned char>(b));
                       });
    // The line at 0 is the request line, which is kept whatever it begins with.
    if (!range || at == 0) kept += line;
    at = end;
  }
  head = std::move(kept);
}

bool HasConnectionClose(std::string_view head) {
  const std::size_t end = head.find("\r\n\r\n");
  // Keeps the last header's own CR LF, which the search below needs, and cuts off the body, whose
  // text must not pass for a header.
  if (end != std::string_view::npos) head = head.substr(0, end + 2);
  return head.find("\r\nConnection: close\r\n") != std::string_view::npos;
}

}  // namespace

BoundedStream::BoundedStream(Transport transport, const RequestBounds& bounds,
                             std::chrono::seconds read_timeout, std::chrono::seconds write_timeout,
                             std::string refusal_headers, std::string received)
    : transport_(std::move(transport)),
      bounds_(bounds),
      read_timeout_(read_timeout),
      write_timeout_(write_timeout),
      refusal_headers_(std::move(refusal_headers)),
      received_(std::move(received)) {}

bool BoundedStream::HeadArrived() {
  if (at_ == received_.size()) {
    received_.clear();
    at_ = 0;
  }
  const std::size_t most = bounds_.HeadBytes();
  char chunk[4096];
  // Holds no more unused bytes than a head may have, so a long body sent at once does not pile up
  // here.
  while (!peer_closed_ && received_.size() - at_ < most) {
    const ssize_t got =
        transport_.Receive(chunk, std::min(sizeof chunk, most - (received_.size() - at_)));
    if (got <= 0) {
      // The end of the stream, or an error the reading that follows meets again.
      peer_closed_ = got == 0 || errno != EAGAIN;
      break;
    }
    received_.append(chunk, static_cast<std::size_t>(got));
  }
  // A closed peer counts as arrived: the read that follows then meets the end, where parking would
  // wait for bytes that cannot come.
  return peer_closed_ || HeadReceived(std::string_view(received_).substr(at_), most);
}

std::string BoundedStream::TakeReceived() {
  std::string rest = received_.substr(at_);
  received_.clear();
  at_ = 0;
  return rest;
}

// Has to run before the first read of each request. It makes that read take a new head, and it
// starts counters and deadline afresh, so requests on one connection do not use up each other's
// limits.
void BoundedStream::BeginRequest() {
  in_head_ = true;
  in_request_line_ = true;
  line_bytes_ = header_lines_ = header_bytes_ = 0;
  head_deadline_ = std::chrono::steady_clock::now() + bounds_.head_time;
  response_started_ = response_ends_connection_ = false;
}

bool BoundedStream::TakeHeadByte(char byte) {
  head_ += byte;
  ++line_bytes_;
  if (in_request_line_) {
    // The line end counts, and the limit itself is allowed: with a limit of 100, 98 characters and
    // CR LF pass, and one more byte is refused.
    if (line_bytes_ > bounds_.request_line_bytes) {
      Refuse(414, "URI Too Long", "The request's address is too long.");
      return false;
    }
  } else if (++header_bytes_ > bounds_.header_bytes) {
    Refuse(431, "Request Header Fields Too Large", "The request's headers are too large.");
    return false;
  }
  if (byte != '\n') return true;
  // Only CR LF alone ends the head; a bare LF counts as one more header line. The length test
  // comes first, so there are two bytes to look back on.
  const bool blank = line_bytes_ == 2 && head_[head_.size() - 2] == '\r';
  line_bytes_ = 0;
  if (in_request_line_) {
    in_request_line_ = false;
  } else if (blank) {
    // The blank line's two bytes went into header_bytes_, but it is not counted as a header line.
    in_head_ = false;
  } else if (++header_lines_ > bounds_.header_lines) {
    Refuse(431, "Request Header Fields Too Large", "The request has too many headers.");
    return false;
  }
  return true;
}

// Gives the number of unused bytes at at_, receiving only when there are none; 0 means the stream
// has ended, and a negative value a timeout or an error.
ssize_t BoundedStream::Fill() {
  if (at_ < received_.size()) return static_cast<ssize_t>(received_.size() - at_);
  received_.clear();
  at_ = 0;
  auto deadline = std::chrono::steady_clock::now() + read_timeout_;
  // read_timeout_ starts again with each wait for new bytes, head_deadline_ does not. With 5 and
  // 10 seconds, a client sending one byte every 4 seconds is refused at 10.
  if (in_head_) deadline = std::min(deadline, head_deadline_);
  char chunk[4096];
  for (;;) {
    if (!transport_.Wait(POLLIN, deadline - std::chrono::steady_clock::now())) {
      // A request begins only once its first bytes are there: a head that stalls is refused.
      if (in_head_) Refuse(408, "Request Timeout", "The request took too long to arrive.");
      return -1;
    }
    // Over TLS, a part of a record is not yet anything to read.
    const ssize_t got = transport_.Receive(chunk, sizeof chunk);
    // The deadline was fixed before the loop, so these retries use it up and do not extend it.
    if (got < 0 && errno == EAGAIN) continue;
    if (got > 0) received_.assign(chunk, static_cast<std::size_t>(got));
    return got;
  }
}

bool BoundedStream::ReadHead() {
  head_.clear();
  head_at_ = 0;
  while (in_head_) {
    const ssize_t got = Fill();
    if (got < 0) return false;
    if (got == 0) break;  // the client ended in the middle: the library finds the head short
    // Going byte by byte leaves at_ just past the blank line, so a body in the same chunk remains
    // for read.
    if (!TakeHeadByte(received_[at_++])) return false;
  }
  // Needed after the break above, or the next read would begin the head again.
  in_head_ = false;
  // Runs before DropRanges, so the check sees the Range lines too.
  if (const auto fault = RequestHeadFault(head_)) {
    Refuse(400, "Bad Request", *fault);
    return false;
  }
  DropRanges(head_);
  return true;
}

ssize_t BoundedStream::read(char* ptr, size_t size) {
  // The whole head is taken and checked before its first byte is given out, so the library gets no
  // part of a head that is refused.
  if (Refused() || (in_head_ && !ReadHead())) return -1;
  if (head_at_ < head_.size()) {
    const std::size_t n = std::min(size, head_.size() - head_at_);
    std::memcpy(ptr, head_.data() + head_at_, n);
    head_at_ += n;
    return static_cast<ssize_t>(n);
  }
  const ssize_t got = Fill();
  if (got <= 0) return got;
  // The caller may ask for less than Fill has; the rest waits in received_ for the next call.
  const std::size_t n = std::min(size, received_.size() - at_);
  std::memcpy(ptr, received_.data() + at_, n);
  at_ += n;
  return static_cast<ssize_t>(n);
}

bool BoundedStream::is_readable() const {
  // Bytes held here have to count, as the socket may stay silent while head_ or received_ still
  // has data to give.
  return !Refused() && (head_at_ < head_.size() || at_ < received_.size() ||
                        transport_.Wait(POLLIN, read_timeout_));
}

bool BoundedStream::is_writable() const {
  return !Refused() && transport_.Wait(POLLOUT, write_timeout_) && !transport_.PeerClosed();
}

ssize_t BoundedStream::write(const char* ptr, size_t size) {
  if (Refused()) return -1;
  if (!response_started_) {
    // The library writes a response's status line and headers in one piece, before its body.
    response_started_ = true;
    // Looks at the first write only, so the same words in a body written later do not end the
    // connection.
    response_ends_connection_ = HasConnectionClose(std::string_view(ptr, size));
  }
  const auto deadline = std::chrono::steady_clock::now() + write_timeout_;
  for (;;) {
    if (!transport_.Wait(POLLOUT, deadline - std::chrono::steady_clock::now())) return -1;
    const ssize_t sent = transport_.Send(ptr, size);
    if (sent < 0 && errno == EAGAIN) continue;
    // May be less than `size`, as with a plain send; the caller goes on with the rest.
    return sent;
  }
}

void BoundedStream::get_remote_ip_and_port(std::string& ip, int& port) const {
  sockaddr_storage address{};
  socklen_t length = sizeof address;
  // When this fails, `ip` and `port` keep the values the caller gave them.
  if (getpeername(transport_.Socket(), reinterpret_cast<sockaddr*>(&address), &length) == 0) {
    AddressOf(address, ip, port);
  }
}

void BoundedStream::get_local_ip_and_port(std::string& ip, int& port) const {
  sockaddr_storage address{};
  socklen_t length = sizeof address;
  if (getsockname(transport_.Socket(), reinterpret_cast<sockaddr*>(&address), &length) == 0) {
    AddressOf(address, ip, port);
  }
}

void BoundedStream::Refuse(int status, std::string_view reason, std::string_view text) {
  refusal_ = status;
  // Left set, it would let a later Fill that times out send a second refusal.
  in_head_ = false;
  const std::string body = std::string(text) + "\n";
  std::string response = "HTTP/1.1 " + std::to_string(status) + " " + std::string(reason) + "\r\n";
  response += refusal_headers_;
  // The body already has its line end, so Content-Length covers it: a text of 10 characters gives
  // 11.
  response +=
      "Content-Type: text/plain; charset=utf-8\r\nContent-Length: " + std::to_string(body.size()) +
      "\r\nConnection: close\r\n\r\n" + body;
  std::size_t written = 0;
  // Sends through transport_ because write fails once the refusal is set. The timeout holds for
  // each wait, not for the whole answer; at zero the loop stops as soon as the socket takes no
  // more.
  while (written < response.size() && transport_.Wait(POLLOUT, write_timeout_)) {
    const ssize_t sent = transport_.Send(response.data() + written, response.size() - written);
    if (sent < 0 && errno == EAGAIN) continue;
    if (sent <= 0) break;
    written += static_cast<std::size_t>(sent);
  }
}

void BoundedStream::RefuseStalledHead() {
  Refuse(408, "Request Timeout", "The request took too long to arrive.");
}

void BoundedStream::RefusePlainHttp() {
  Refuse(400, "Bad Request",
         "This live view answers HTTPS only: ask for https:// at this address.");
  char chunk[4096];
  std::size_t discarded = 0;
  // Takes off what the client has already sent, as unread input at the close could reset the
  // connection and lose the answer. It stops at the first receive that brings nothing, or once
  // kLingerBytes are gone.
  for (ssize_t got = 0; discarded < kLingerBytes; discarded += static_cast<std::size_t>(got)) {
    got = transport_.Receive(chunk, sizeof chunk);
    if (got <= 0) break;
  }
}

void BoundedStream::Linger() {
  // Comes before the reading, so the client can see that the answer is complete while its own
  // bytes are still being taken off.
  transport_.EndWriting();
  const auto deadline = std::chrono::steady_clock::now() + kLingerTime;
  std::size_t discarded = 0;
  char chunk[4096];
  while (discarded < kLingerBytes) {
    const auto left = deadline - std::chrono::steady_clock::now();
    // The time left shrinks over the whole loop, so a client that keeps sending is dropped after
    // 500 ms or about 64 KiB, whichever comes first.
    if (left <= std::chrono::steady_clock::duration::zero() || !transport_.Wait(POLLIN, left)) {
      break;
    }
    const ssize_t got = transport_.Receive(chunk, sizeof chunk);
    if (got < 0 && errno == EAGAIN) continue;
    if (got <= 0) break;
    discarded += static_cast<std::size_t>(got);
  }
}

}  // namespace veltrane::serve
