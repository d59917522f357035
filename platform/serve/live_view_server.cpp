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
#include "platform/serve/connection_pool.h"
#include "platform/serve/live_view_page.h"

namespace veltrane::serve {

namespace {

constexpr char kBearer[] = "Bearer ";
constexpr std::size_t kRequestBodyLimit = 1024;  // GET and HEAD carry none
// The first thing every event stream sends, so that a client knows it is open.
const std::string kStreamOpened = ": open\n\n";

void SetText(httplib::Response& response, int status, std::string_view text) {
  response.status = status;
  response.set_content(std::string(text) + "\n", "text/plain; charset=utf-8");
}

std::string EventText(std::string_view name, std::uint64_t id, std::string_view data) {
  std::string text;
  text.reserve(data.size() + 64);
  text.append("event: ").append(name).append("\nid: ").append(std::to_string(id));
  text.append("\ndata: ").append(data).append("\n\n");
  return text;
}

std::uint64_t LastEventId(const httplib::Request& request) {
  const std::string text = request.get_header_value("Last-Event-ID");
  std::uint64_t id = 0;
  for (const char c : text) {
    if (c < '0' || c > '9' || id > UINT64_MAX / 10 - 1) return 0;
    id = id * 10 + static_cast<std::uint64_t>(c - '0');
  }
  return id;
}

// The body of an error httplib answers itself (a path not found, a request too large).
std::string ErrorText(int status) {
  switch (status) {
    case 404:
      return "Not found: the live view has /, /screen.png, /values and their streams.";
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
    if (making_) {
      made_.wait(lock, [this] { return !making_; });
      return png_;
    }
    const auto frame = feed.LatestFrame();
    if (!frame) return {0, nullptr, "The screen has not been presented yet."};
    if (png_.bytes && png_.frame == frame->number) return png_;
    making_ = true;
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
                               std::filesystem::path font_directory, ServeLimits limits)
    : address_(address),
      token_(std::move(token)),
      limits_(limits),
      pictures_(std::make_unique<Pictures>(std::move(font_directory))),
      http_(std::make_unique<httplib::Server>()) {
  if (!address_.loopback && !token_) {
    throw ServeSetupError("--serve " + address_.host +
                          ": an address other machines can reach needs --serve-token FILE");
  }
  const std::size_t connections = static_cast<std::size_t>(limits_.connections);
  http_->new_task_queue = [connections] { return new ConnectionPool(connections); };
  http_->set_read_timeout(limits_.timeout_seconds, 0);
  http_->set_write_timeout(limits_.timeout_seconds, 0);
  http_->set_keep_alive_timeout(limits_.timeout_seconds);
  http_->set_payload_max_length(kRequestBodyLimit);
  // SO_REUSEADDR alone: a port another program (or another veltrane) listens on stays refused.
  http_->set_socket_options([](socket_t socket) {
    const int yes = 1;
    setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  });
  Route();
  port_ = address_.port == 0
              ? http_->bind_to_any_port(address_.host)
              : (http_->bind_to_port(address_.host, address_.port) ? address_.port : -1);
  if (port_ < 0) {
    throw ServeSetupError("--serve " + address_.host + ":" + std::to_string(address_.port) +
                          ": cannot listen there (in use, or not an address of this machine)");
  }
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
  feed_.Close();  // event streams end at once
  http_->stop();
  if (listener_.joinable()) listener_.join();
}

std::string LiveViewServer::Url() const {
  const bool v6 = address_.host.find(':') != std::string::npos;
  return "http://" + (v6 ? "[" + address_.host + "]" : address_.host) + ":" +
         std::to_string(port_) + "/";
}

bool LiveViewServer::Authorized(const httplib::Request& request) const {
  if (!token_) return true;
  const std::string header = request.get_header_value("Authorization");
  if (header.rfind(kBearer, 0) == 0) {
    return TokensEqual(*token_, std::string_view(header).substr(sizeof kBearer - 1));
  }
  return request.has_param("token") && TokensEqual(*token_, request.get_param_value("token"));
}

bool LiveViewServer::OpenStream() {
  if (open_streams_.fetch_add(1) < limits_.streams) return true;
  open_streams_.fetch_sub(1);
  return false;
}

void LiveViewServer::Route() {
  http_->set_default_headers({
      {"Content-Security-Policy", LiveViewSecurityPolicy()},
      {"X-Content-Type-Options", "nosniff"},
      {"Referrer-Policy", "no-referrer"},
      {"Cache-Control", "no-store"},
  });
  http_->set_pre_routing_handler([this](const httplib::Request& request,
                                        httplib::Response& response) {
    if (request.method != "GET" && request.method != "HEAD") {
      response.set_header("Allow", "GET, HEAD");
      SetText(response, 405, "The live view is read-only: only GET and HEAD are answered.");
      return httplib::Server::HandlerResponse::Handled;
    }
    if (!Authorized(request)) {
      response.set_header("WWW-Authenticate", "Bearer");
      SetText(response, 401, "A token is needed: Authorization: Bearer TOKEN, or ?token=TOKEN.");
      return httplib::Server::HandlerResponse::Handled;
    }
    return httplib::Server::HandlerResponse::Unhandled;
  });
  http_->set_error_handler([](const httplib::Request&, httplib::Response& response) {
    if (response.body.empty()) SetText(response, response.status, ErrorText(response.status));
  });
  http_->Get("/", [](const httplib::Request&, httplib::Response& response) {
    response.set_content(std::string(LiveViewPage()), "text/html; charset=utf-8");
  });
  http_->Get("/values", [this](const httplib::Request&, httplib::Response& response) {
    const auto values = feed_.LatestValues();
    if (!values) {
      response.set_header("Retry-After", "1");
      SetText(response, 503, "No record has been shown yet.");
      return;
    }
    response.set_content(values->json, "application/json");
  });
  http_->Get("/values/stream",
             [this](const httplib::Request& request, httplib::Response& response) {
               ServeValuesStream(request, response);
             });
  http_->Get("/screen.png", [this](const httplib::Request&, httplib::Response& response) {
    ServeScreenPng(response);
  });
  http_->Get("/screen/stream", [this](const httplib::Request&, httplib::Response& response) {
    ServeScreenStream(response);
  });
  http_->Get("/metrics", [this](const httplib::Request&, httplib::Response& response) {
    ServeMetrics(response);
  });
  http_->set_logger([this](const httplib::Request&, const httplib::Response& response) {
    counters_.Count(response.status);
  });
}

void LiveViewServer::ServeMetrics(httplib::Response& response) const {
  const auto record = feed_.LatestMetrics();
  response.set_content((record ? *record : std::string()) + counters_.Text(open_streams_),
                       kMetricsContentType);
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
  std::uint64_t resume = LastEventId(request);
  if (resume == 0) {
    const auto latest = feed_.LatestValues();
    if (latest) resume = latest->number - 1;
  }
  ServeStream(response, resume, [this](std::uint64_t& last) {
    const auto events = feed_.WaitForValues(last, limits_.heartbeat_seconds);
    std::string text;
    for (const auto& event : events) text += EventText("values", event->number, event->json);
    if (!events.empty()) last = events.back()->number;
    return text;
  });
}

void LiveViewServer::ServeScreenStream(httplib::Response& response) {
  // A stream starts with the screen there is, then tells each newer one: only the latest, however
  // many were presented while the client was busy.
  ServeStream(response, 0, [this](std::uint64_t& last) {
    const auto frame = feed_.WaitForFrame(last, limits_.heartbeat_seconds);
    if (!frame) return std::string();
    last = frame->number;
    return EventText("message", frame->number, std::to_string(frame->number));
  });
}

void LiveViewServer::ServeStream(httplib::Response& response, std::uint64_t start,
                                 std::function<std::string(std::uint64_t& last)> next) {
  if (!OpenStream()) {
    SetText(response, 503, "Too many event streams are open; try again later.");
    return;
  }
  auto last = std::make_shared<std::uint64_t>(start);
  response.set_header("X-Accel-Buffering", "no");
  response.set_chunked_content_provider(
      "text/event-stream",
      [this, last, next = std::move(next)](std::size_t offset, httplib::DataSink& sink) {
        if (offset == 0) return SendOrEnd(sink, kStreamOpened);
        const std::string text = next(*last);
        if (feed_.Closed()) return false;
        return SendOrEnd(sink, text.empty() ? ": still here\n\n" : text);
      },
      [this](bool) { open_streams_.fetch_sub(1); });
}

}  // namespace veltrane::serve
