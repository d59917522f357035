// SPDX-License-Identifier: MIT
// A read-only live view of the program over HTTP (or HTTPS, given a certificate), on a thread of
// its own:
//   /               a page showing the screen as the program's picture renderer draws it
//   /screen.png     the latest presented screen as a PNG
//   /screen/stream  Server-Sent Events: the number of each new screen (the latest only), and
//                   "alive" while it stays and the program is not stuck
//   /values         the latest record's values as JSON
//   /values.csv     the same as a CSV header and row
//   /values/stream  Server-Sent Events: one event per record shown
//   /stream         Server-Sent Events for the page: values, pictures and the run's state in
//                   one stream (see PageStream)
//   /metrics        the latest record's gauges and the server's counters, for Prometheus
// Every event's id names this run of the program as well as the event.
// Only GET and HEAD are answered. No request reaches the program: the server reads the copies the
// main loop publishes to its feed, and nothing else.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "platform/picture/pc_fonts.h"
#include "platform/serve/bounded_stream.h"
#include "platform/serve/live_feed.h"
#include "platform/serve/serve_access.h"
#include "platform/serve/serve_metrics.h"
#include "platform/serve/tls_certificate.h"

namespace httplib {
struct Request;
struct Response;
}  // namespace httplib

namespace veltrane::serve {

class BoundedHttpServer;

struct ServeLimits {
  RequestBounds request;          // each request's head
  int connections = 256;          // served at once; more wait for a free worker
  int streams = 224;              // event streams open at once; more are answered 503
  int timeout_seconds = 5;        // a client that sends or takes nothing for this long is dropped
  double heartbeat_seconds = 15;  // a comment on a quiet values stream, to find vanished clients
  double alive_seconds = 1;       // an "alive" event on a quiet screen stream
  double stuck_seconds = 2;       // a main loop away from its front-end longer is stuck
};

class LiveViewServer {
 public:
  // Listens on the address at once (a port of 0 picks a free one), over TLS when there is a
  // certificate. A non-loopback address needs a token. Raises ServeSetupError when the address
  // cannot be used.
  LiveViewServer(const ServeAddress& address, std::optional<std::string> token,
                 std::filesystem::path font_directory = picture::PcFontDirectory(),
                 ServeLimits limits = {}, std::shared_ptr<TlsCertificate> certificate = nullptr);
  ~LiveViewServer();
  LiveViewServer(const LiveViewServer&) = delete;
  LiveViewServer& operator=(const LiveViewServer&) = delete;

  LiveFeed& Feed() { return feed_; }
  int Port() const { return port_; }
  // "http://127.0.0.1:8080/" (https with a certificate), for the operator.
  std::string Url() const;
  // What the operator and the page are to be told of the view's safety: for a token on an
  // address other machines reach without TLS, that it crosses the network unencrypted. Empty:
  // nothing.
  std::string Warning() const;

 private:
  class Pictures;

  bool Authorized(const httplib::Request& request) const;
  // What every request meets first: the method, the Host, the token, and the errors' texts.
  void Guard();
  // The paths and what answers each.
  void Route();
  static void ServePage(httplib::Response& response);
  void ServeValues(httplib::Response& response, bool csv);
  void ServeValuesStream(const httplib::Request& request, httplib::Response& response);
  void ServeScreenStream(httplib::Response& response);
  void ServePageStream(const httplib::Request& request, httplib::Response& response);
  // An event stream: a greeting at once, then whatever `next` makes of the events after `last`
  // (empty: a heartbeat after a quiet wait), until the feed closes, the client goes or `next`
  // gives nothing (the client is to come back).
  void ServeStream(httplib::Response& response, std::uint64_t start,
                   std::function<std::optional<std::string>(std::uint64_t& last)> next);
  void ServeScreenPng(httplib::Response& response);
  void ServeMetrics(httplib::Response& response) const;
  bool OpenStream();

  LiveFeed feed_;
  ServeAddress address_;
  std::optional<std::string> token_;
  ServeLimits limits_;
  bool tls_ = false;
  std::unique_ptr<Pictures> pictures_;
  std::unique_ptr<BoundedHttpServer> http_;
  std::atomic<int> open_streams_{0};
  ServeCounters counters_;
  std::atomic<bool> listener_ended_{false};
  int port_ = 0;
  std::thread listener_;
};

}  // namespace veltrane::serve
