// SPDX-License-Identifier: MIT
#include "platform/serve/live_view_server.h"

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string_view>
#include <vector>

#include "platform/picture/png_file.h"
#include "platform/picture/screen_picture.h"
#include "platform/runtime/runtime_error.h"
#include "platform/serve/bounded_http_server.h"
#include "platform/serve/live_view_page.h"
#include "platform/serve/page_stream.h"

namespace veltrane::serve {

namespace {

constexpr std::size_t kRequestBodyLimit = 1024;  // GET and HEAD carry none
// A client refused a stream for the crowd tries again after this long.
constexpr int kStreamRetrySeconds = 10;
// The first thing every event stream sends, so that a client knows it is open, and how soon a
// browser tries again when the stream is lost (milliseconds).
const std::string kStreamOpened = ": open\nretry: 2000\n\n";

void SetText(httplib::Response& response, int status, std::string_view text) {
  response.status = status;
  response.set_content(std::string(text) + "\n", "text/plain; charset=utf-8");
}

// A request turned away ends its connection, so that a crowd of them never holds a worker.
void Refuse(httplib::Response& response, int status, std::string_view text) {
  SetText(response, status, text);
  response.set_header("Connection", "close");
}

// What every response carries.
httplib::Headers DefaultHeaders() {
  return {
      {"Content-Security-Policy", LiveViewSecurityPolicy()},
      {"X-Content-Type-Options", "nosniff"},
      {"Referrer-Policy", "no-referrer"},
      {"Cache-Control", "no-store"},
      // The picture and the values are this page's alone: another site cannot embed them.
      {"Cross-Origin-Resource-Policy", "same-origin"},
  };
}

std::string HeaderLines(const httplib::Headers& headers) {
  std::string lines;
  for (const auto& [name, value] : headers)
    lines.append(name).append(": ").append(value).append("\r\n");
  return lines;
}

// The number of the last event a reconnecting client had, if it had it from this run; 0 else.
std::uint64_t LastEventId(const httplib::Request& request, std::string_view run) {
  const std::string text = request.get_header_value("Last-Event-ID");
  if (text.size() <= run.size() || !text.starts_with(run) || text[run.size()] != '-') return 0;
  std::uint64_t id = 0;
  for (const char c : std::string_view(text).substr(run.size() + 1)) {
    if (c < '0' || c > '9' || id > UINT64_MAX / 10 - 1) return 0;
    id = id * 10 + static_cast<std::uint64_t>(c - '0');
  }
  return id;
}

// The body of an error httplib answers itself (a path not found, a request too large).
std::string ErrorText(int status) {
  switch (status) {
    case 404:
      return "Not found: the live view has /, /screen.png, /values, /values.csv and the streams.";
    case 413:
      return "The request is too large.";
    case 414:
      return "The request's address is too long.";
    default:
      return "The request cannot be answered (" + std::to_string(status) + ").";
  }
}

bool SendOrEnd(httplib::DataSink& sink, const std::string& text) {
  return sink.is_writable() && sink.write(text.data(), text.size());
}

}  // namespace

// The PNG of the latest frame. While one is being made, a request waits for it instead of making
// another, so under a crowd each picture is made once for all who asked meanwhile. The fonts are
// loaded with the first picture.
class LiveViewServer::Pictures {
 public:
  struct Png {
    std::uint64_t frame = 0;
    std::shared_ptr<const std::vector<std::uint8_t>> bytes;  // null: see the problem
    std::string problem;
  };

  explicit Pictures(std::filesystem::path font_directory)
      : font_directory_(std::move(font_directory)) {}

  Png Latest(const LiveFeed& feed) {
    std::unique_lock lock(mutex_);
    // A request that waited takes the picture just finished, even if a newer frame was published
    // meanwhile, and shares its problem if the making failed.
    if (making_) {
      made_.wait(lock, [this] { return !making_; });
      return png_;
    }
    const auto frame = feed.LatestFrame();
    if (!frame) return {0, nullptr, "The screen has not been presented yet."};
    // A failed attempt leaves null bytes and so never matches here: the next request tries the
    // same frame again.
    if (png_.bytes && png_.frame == frame->number) return png_;
    making_ = true;
    // Rendering runs without the lock so that other requests can get in and wait on making_. The
    // frame stays valid because this thread holds its own shared pointer.
    lock.unlock();
    Png made = Make(*frame);  // only one thread at a time gets here
    lock.lock();
    making_ = false;
    png_ = made;
    made_.notify_all();
    return made;
  }

 private:
  Png Make(const Frame& frame) {
    try {
      // Needs no lock, since making_ admits one maker at a time. If loading throws, fonts_ stays
      // empty and the next picture tries to load them again.
      if (!fonts_) fonts_ = picture::LoadPcFonts(font_directory_);
      return {frame.number,
              std::make_shared<const std::vector<std::uint8_t>>(
                  picture::EncodePng(picture::RenderScreen(frame.screen, *fonts_))),
              ""};
    } catch (const runtime::RuntimeError& error) {
      return {frame.number, nullptr, error.what()};
    }
  }

  std::filesystem::path font_directory_;
  std::mutex mutex_;
  std::condition_variable made_;
  bool making_ = false;
  Png png_;
  std::optional<picture::PcFonts> fonts_;
};

LiveViewServer::LiveViewServer(const ServeAddress& address, std::optional<std::string> token,
                               std::filesystem::path font_directory, ServeLimits limits,
                               std::shared_ptr<TlsCertificate> certificate)
    : address_(address),
      token_(std::move(token)),
      limits_(limits),
      tls_(certificate != nullptr),
      pictures_(std::make_unique<Pictures>(std::move(font_directory))),
      http_(std::make_unique<BoundedHttpServer>(
          limits.request, static_cast<std::size_t>(limits.connections),
          HeaderLines(DefaultHeaders()),
          [this](int status) {
            counters_.Count(status);
            counters_.CountRefusal();
          },
          std::move(certificate))) {
  RequireTokenWhereReachable(address_, token_.has_value());
  http_->set_read_timeout(limits_.timeout_seconds, 0);
  http_->set_write_timeout(limits_.timeout_seconds, 0);
  http_->set_keep_alive_timeout(limits_.timeout_seconds);
  http_->set_payload_max_length(kRequestBodyLimit);
  // Each answer goes out as it is written: left to Nagle, the second write of an answer waits
  // for the client's acknowledgement of the first, which clients delay by up to 40 ms.
  http_->set_tcp_nodelay(true);
  // SO_REUSEADDR alone: a port another program (or another veltrane) listens on stays refused.
  http_->set_socket_options([](socket_t socket) {
    const int yes = 1;
    setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  });
  Guard();
  Route();
  port_ = address_.port == 0
              ? http_->bind_to_any_port(address_.host)
              : (http_->bind_to_port(address_.host, address_.port) ? address_.port : -1);
  if (port_ < 0) {
    throw ServeSetupError("--serve " + address_.host + ":" + std::to_string(address_.port) +
                          ": cannot listen there (in use, or not an address of this machine)");
  }
  http_->DeepenBacklog();
  listener_ = std::thread([this] {
    http_->listen_after_bind();
    listener_ended_ = true;
  });
  // A stop asked for before the server runs would be missed, so it is made to run first.
  while (!http_->is_running() && !listener_ended_) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

LiveViewServer::~LiveViewServer() {
  // The order matters: closing the feed wakes the streams waiting in it, stop() ends the
  // listening, and the join returns once the listener is done. All of this happens before the
  // members that the handlers use are destroyed.
  feed_.Close();  // event streams end at once
  http_->stop();
  if (listener_.joinable()) listener_.join();
}

std::string LiveViewServer::Url() const {
  const bool v6 = address_.host.find(':') != std::string::npos;
  return (tls_ ? "https://" : "http://") + (v6 ? "[" + address_.host + "]" : address_.host) + ":" +
         std::to_string(port_) + "/";
}

std::string LiveViewServer::Warning() const {
  if (address_.loopback || !token_ || tls_) return {};
  return "the live view's token travels unencrypted on " + address_.host +
         ": anyone on the network between can read it and watch (watch through an ssh tunnel to "
         "a loopback address instead)";
}

bool LiveViewServer::Authorized(const httplib::Request& request) const {
  if (!token_) return true;
  const std::string header = request.get_header_value("Authorization");
  if (const auto credentials = BearerCredentials(header)) return TokensEqual(*token_, *credentials);
  return request.has_param("token") && TokensEqual(*token_, request.get_param_value("token"));
}

bool LiveViewServer::OpenStream() {
  // fetch_add returns the count before this stream. With a limit of 224, the 224th caller sees 223
  // and gets in; the next sees 224 and takes its own addition back.
  if (open_streams_.fetch_add(1) < limits_.streams) return true;
  open_streams_.fetch_sub(1);
  return false;
}

void LiveViewServer::Guard() {
  http_->set_default_headers(DefaultHeaders());
  http_->set_pre_routing_handler([this](const httplib::Request& request,
                                        httplib::Response& response) {
    if (request.method != "GET" && request.method != "HEAD") {
      response.set_header("Allow", "GET, HEAD");
      Refuse(response, 405, "The live view is read-only: only GET and HEAD are answered.");
      counters_.CountRefusal();
      return httplib::Server::HandlerResponse::Handled;
    }
    // Without a token the view is loopback's alone: a page elsewhere that reaches it through a
    // name of its own is not answered. With a token, the token is the guard.
    if (!token_ && !HostNamesLoopback(request.get_header_value("Host"))) {
      Refuse(response, 421, "This live view answers to localhost and loopback addresses only.");
      counters_.CountRefusal();
      return httplib::Server::HandlerResponse::Handled;
    }
    if (!Authorized(request)) {
      response.set_header("WWW-Authenticate", "Bearer");
      SetText(response, 401, "A token is needed: Authorization: Bearer TOKEN, or ?token=TOKEN.");
      counters_.CountRefusal();
      return httplib::Server::HandlerResponse::Handled;
    }
    return httplib::Server::HandlerResponse::Unhandled;
  });
  http_->set_error_handler([this](const httplib::Request&, httplib::Response& response) {
    // The library's own refusals: a body too large, an address too long, a head it cannot read.
    if (response.status == 400 || response.status == 413 || response.status == 414) {
      counters_.CountRefusal();
    }
    if (response.body.empty()) SetText(response, response.status, ErrorText(response.status));
  });
  http_->set_logger([this](const httplib::Request&, const httplib::Response& response) {
    counters_.Count(response.status);
  });
}

void LiveViewServer::Route() {
  // Every path the view answers, one line each.
  using Request = const httplib::Request&;
  using Response = httplib::Response&;
  http_->Get("/", [](Request, Response response) { ServePage(response); });
  http_->Get("/values", [this](Request, Response response) { ServeValues(response, false); });
  http_->Get("/values.csv", [this](Request, Response response) { ServeValues(response, true); });
  http_->Get("/values/stream",
             [this](Request request, Response response) { ServeValuesStream(request, response); });
  http_->Get("/screen.png", [this](Request, Response response) { ServeScreenPng(response); });
  http_->Get("/screen/stream", [this](Request, Response response) { ServeScreenStream(response); });
  http_->Get("/metrics", [this](Request, Response response) { ServeMetrics(response); });
  http_->Get("/stream",
             [this](Request request, Response response) { ServePageStream(request, response); });
}

void LiveViewServer::ServePage(httplib::Response& response) {
  response.set_content(std::string(LiveViewPage()), "text/html; charset=utf-8");
}

void LiveViewServer::ServeValues(httplib::Response& response, bool csv) {
  const auto values = feed_.LatestValues();
  if (!values) {
    response.set_header("Retry-After", "1");
    SetText(response, 503, "No record has been shown yet.");
    return;
  }
  if (csv) {
    response.set_content(values->Csv(), "text/csv; charset=utf-8; header=present");
  } else {
    response.set_content(values->Json(), "application/json");
  }
}

void LiveViewServer::ServeMetrics(httplib::Response& response) const {
  // Made as it is asked for, from the latest record's copy: a record nobody scrapes costs nothing.
  const auto values = feed_.LatestValues();
  std::string text = values ? values->Metrics() : std::string();
  const std::string labels = feed_.Labels();
  text +=
      "# HELP veltrane_run_going 1 while a run is going, 0 at the menu.\n"
      "# TYPE veltrane_run_going gauge\n";
  text += MetricsSample("veltrane_run_going", labels, feed_.RunGoing() ? "1" : "0");
  response.set_content(text + counters_.Text(open_streams_, labels), kMetricsContentType);
}

void LiveViewServer::ServeScreenPng(httplib::Response& response) {
  const Pictures::Png png = pictures_->Latest(feed_);
  if (!png.bytes) {
    response.set_header("Retry-After", "1");
    SetText(response, 503, png.problem);
    return;
  }
  response.set_header("X-Frame-Number", std::to_string(png.frame));
  response.set_content(reinterpret_cast<const char*>(png.bytes->data()), png.bytes->size(),
                       "image/png");
}

void LiveViewServer::ServeValuesStream(const httplib::Request& request,
                                       httplib::Response& response) {
  // A new stream starts at the latest record; one that reconnects goes on after the last it had.
  std::uint64_t resume = LastEventId(request, feed_.Run());
  if (resume == 0) {
    const auto latest = feed_.LatestValues();
    if (latest) resume = latest->number - 1;
  }
  // Record by record, so that what waits for a slow reader is one record's text; a reader that
  // falls further behind than the records kept is let go (it comes back with its Last-Event-ID).
  ServeStream(response, resume,
              [this, joined = false](std::uint64_t& last) mutable -> std::optional<std::string> {
                const auto event = feed_.WaitForValue(last, limits_.heartbeat_seconds);
                if (!event) return std::string();
                if (joined && event->number != last + 1) return std::nullopt;
                joined = true;
                last = event->number;
                return EventText("values", feed_.Run(), event->number, event->Json());
              });
}

void LiveViewServer::ServePageStream(const httplib::Request& request, httplib::Response& response) {
  const PageStreamTiming timing{.alive_seconds = limits_.alive_seconds,
                                .stuck = std::chrono::duration_cast<std::chrono::milliseconds>(
                                    std::chrono::duration<double>(limits_.stuck_seconds))};
  auto stream = std::make_shared<PageStream>(
      feed_,
      [this] {
        const Pictures::Png png = pictures_->Latest(feed_);
        return StreamPicture{png.frame, png.bytes};
      },
      timing, LastEventId(request, feed_.Run()), Warning());
  ServeStream(response, 0, [stream](std::uint64_t&) { return stream->Next(); });
}

void LiveViewServer::ServeScreenStream(httplib::Response& response) {
  // A stream starts with the screen there is, then tells each newer one: only the latest, however
  // many were presented while the client was busy. While the screen stays, an "alive" event
  // says every little while that it is still the program's screen, as long as its main loop
  // is not stuck; a page that hears nothing for a few seconds knows its picture may be stale.
  ServeStream(response, 0, [this](std::uint64_t& last) -> std::optional<std::string> {
    const auto frame = feed_.WaitForFrame(last, limits_.alive_seconds);
    if (frame) {
      last = frame->number;
      return EventText("message", feed_.Run(), frame->number, std::to_string(frame->number));
    }
    const auto stuck = std::chrono::duration<double>(limits_.stuck_seconds);
    if (!feed_.Responsive(std::chrono::duration_cast<std::chrono::milliseconds>(stuck))) {
      return std::string();
    }
    return EventText("alive", feed_.Run(), last, std::to_string(last));
  });
}

void LiveViewServer::ServeStream(
    httplib::Response& response, std::uint64_t start,
    std::function<std::optional<std::string>(std::uint64_t& last)> next) {
  if (!OpenStream()) {
    response.set_header("Retry-After", std::to_string(kStreamRetrySeconds));
    Refuse(response, 503, "Too many event streams are open; try again later.");
    counters_.CountRefusal();
    return;
  }
  auto last = std::make_shared<std::uint64_t>(start);
  response.set_header("X-Accel-Buffering", "no");
  response.set_chunked_content_provider(
      "text/event-stream",
      [this, last, next = std::move(next)](std::size_t offset, httplib::DataSink& sink) {
        if (offset == 0) return SendOrEnd(sink, kStreamOpened);
        const std::optional<std::string> text = next(*last);
        if (!text || feed_.Closed()) return false;
        return SendOrEnd(sink, text->empty() ? ": still here\n\n" : *text);
      },
      [this](bool) { open_streams_.fetch_sub(1); });
}

}  // namespace veltrane::serve
