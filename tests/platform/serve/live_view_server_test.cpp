// SPDX-License-Identifier: MIT
#include "platform/serve/live_view_server.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "platform/picture/png_file.h"
#include "platform/picture/screen_picture.h"
#include "support/event_stream.h"
#include "support/loopback_connection.h"

namespace veltrane::serve {
namespace {

// These tests run a LiveViewServer on a loopback port and check its HTTP answers and event streams
// over real sockets. A fixture test calls Start first, because Client and the raw sockets need the
// port the server was given. It then publishes screens or values through the server's feed and
// reads them back through httplib, through Statuses for hand-written requests, or through the
// event readers for streams. A test that publishes while a stream is read runs the reader in
// another thread and waits for its flag before publishing more.
const std::string kToken(32, 'c');

// Port 0 lets the system choose a free port, so tests running side by side do not collide; the
// real number comes from the server's Port().
ServeAddress Loopback() { return ParseServeAddress("127.0.0.1:0"); }

// Sends `request` on one connection and returns the status of every answer read back, in order,
// until the server ends the connection.
std::vector<int> Statuses(int port, const std::string& request) {
  // A failed connection leaves the list empty, so the caller's comparison fails instead of the
  // test using a bad descriptor.
  const int fd = testing::ConnectToLoopback(port);
  std::vector<int> statuses;
  if (fd >= 0) {
    ::send(fd, request.data(), request.size(), MSG_NOSIGNAL);
    ::shutdown(fd, SHUT_WR);
    // The sending side is already shut, which tells the server that no further request will come.
    // Without that, a connection kept alive could leave the loop below waiting in recv.
    std::string answers;
    char buffer[65536];
    for (ssize_t got; (got = ::recv(fd, buffer, sizeof buffer, 0)) > 0;)
      answers.append(buffer, static_cast<std::size_t>(got));
    // "HTTP/1.1 " is 9 characters long, so the three digits after it are the status: "HTTP/1.1 200
    // OK" gives 200. A body holding the same text would be counted too, so the requests sent here
    // must not ask for one.
    for (std::size_t at = 0; (at = answers.find("HTTP/1.1 ", at)) != std::string::npos; at += 9) {
      statuses.push_back(std::stoi(answers.substr(at + 9, 3)));
    }
    ::close(fd);
  }
  return statuses;
}

// Every header passed in has to bring its own CRLF, as only the blank line that ends the head is
// added. An empty `headers` gives a request without a Host.
std::string Get(const std::string& path, const std::string& headers = "Host: 127.0.0.1\r\n") {
  return "GET " + path + " HTTP/1.1\r\n" + headers + "\r\n";
}

std::string Lines(int count, const std::string& line) {
  std::string lines;
  for (int i = 0; i < count; ++i) lines += line + "\r\n";
  return lines;
}

class LiveView : public ::testing::Test {
 protected:
  // The read timeout makes a server that never answers fail the test after 5 s instead of hanging
  // it. Needs a running server, for its port.
  httplib::Client Client() {
    httplib::Client client("127.0.0.1", server_->Port());
    client.set_read_timeout(5, 0);
    return client;
  }
  // By default there is no token and the limits are the server's own; a test that needs short
  // times or few streams passes changed limits.
  void Start(std::optional<std::string> token = std::nullopt, ServeLimits limits = {}) {
    server_ = std::make_unique<LiveViewServer>(Loopback(), std::move(token),
                                               picture::kConsoleFontDirectory, limits);
  }
  // A record's values whose texts are these.
  void Publish(std::string json, std::string csv = "") {
    // Both functions own their text, because the feed may call them after Publish has returned.
    // They return copies, so a second call would give the same text, and the CSV one ignores the
    // JSON it is handed.
    server_->Feed().PublishValues([json = std::move(json)] { return json; },
                                  [csv = std::move(csv)](const std::string&) { return csv; });
  }
  std::unique_ptr<LiveViewServer> server_;
};

TEST_F(LiveView, ServesThePageWithItsSecurityHeaders) {
  Start();
  auto client = Client();
  const auto page = client.Get("/");
  ASSERT_TRUE(page);
  EXPECT_EQ(page->status, 200);
  EXPECT_EQ(page->get_header_value("Content-Type"), "text/html; charset=utf-8");
  EXPECT_NE(page->body.find("<canvas"), std::string::npos);
  const std::string policy = page->get_header_value("Content-Security-Policy");
  EXPECT_NE(policy.find("default-src 'none'"), std::string::npos);
  // The policy refuses whatever no other directive allows, and scripts are allowed by the hash of
  // their text, so a script that differs by one byte does not run.
  EXPECT_NE(policy.find("script-src 'sha256-"), std::string::npos);
  EXPECT_EQ(page->get_header_value("X-Content-Type-Options"), "nosniff");
  const auto missing = client.Get("/etc/passwd");
  ASSERT_TRUE(missing);
  EXPECT_EQ(missing->status, 404);
  EXPECT_EQ(missing->get_header_value("X-Content-Type-Options"), "nosniff");
  // Another site cannot embed the picture or the values.
  server_->Feed().PublishScreen(screen::Screen());
  // Values and screen have to be published before the loop, since these paths answer 503 until
  // there is something to show.
  Publish("{}");
  for (const char* path : {"/screen.png", "/values", "/values.csv"}) {
    const auto resource = client.Get(path);
    ASSERT_TRUE(resource);
    EXPECT_EQ(resource->get_header_value("Cross-Origin-Resource-Policy"), "same-origin") << path;
  }
  EXPECT_TRUE(server_->Url().starts_with("http://127.0.0.1:"));
}

TEST_F(LiveView, AnswersOnlyGetAndHead) {
  Start();
  auto client = Client();
  const auto head = client.Head("/");
  ASSERT_TRUE(head);
  EXPECT_EQ(head->status, 200);
  EXPECT_TRUE(head->body.empty());
  // Known paths are used with the wrong methods, so 405 and not 404 is the right answer. The list
  // is built first, so all five requests are sent before the first result is checked.
  for (const auto& result :
       {client.Post("/values", "x", "text/plain"), client.Put("/values", "x", "text/plain"),
        client.Delete("/"), client.Patch("/screen.png", "x", "text/plain"), client.Options("/")}) {
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 405);
    EXPECT_EQ(result->get_header_value("Allow"), "GET, HEAD");
  }
}

TEST_F(LiveView, ValuesAreTheLatestPublished) {
  Start();
  auto client = Client();
  const auto before = client.Get("/values");
  ASSERT_TRUE(before);
  EXPECT_EQ(before->status, 503);
  // Two records are published with no request in between: the second replaces the first, and
  // nothing is queued for /values.
  Publish(R"({"record":1})", "record\r\n1\r\n");
  Publish(R"({"record":2})", "record\r\n2\r\n");
  const auto after = client.Get("/values");
  ASSERT_TRUE(after);
  EXPECT_EQ(after->status, 200);
  EXPECT_EQ(after->get_header_value("Content-Type"), "application/json");
  EXPECT_EQ(after->body, R"({"record":2})");
  const auto csv = client.Get("/values.csv");
  ASSERT_TRUE(csv);
  EXPECT_EQ(csv->status, 200);
  EXPECT_TRUE(csv->get_header_value("Content-Type").starts_with("text/csv"));
  EXPECT_EQ(csv->body, "record\r\n2\r\n");
}

TEST_F(LiveView, ARecordsTextsAreMadeOnlyWhenAskedForAndOnce) {
  Start();
  // Atomic because the counters are raised while this thread is blocked in client.Get, so on a
  // thread of the server.
  std::atomic<int> json_made{0};
  std::atomic<int> csv_made{0};
  for (int record = 1; record <= 3; ++record) {
    server_->Feed().PublishValues(
        [&json_made, record] {
          ++json_made;
          return std::to_string(record);
        },
        [&csv_made](const std::string& json) {
          ++csv_made;
          return "record\r\n" + json + "\r\n";
        });
  }
  EXPECT_EQ(json_made, 0);
  auto client = Client();
  // The second round gets the same texts without another call, which the counts below prove.
  // Records 1 and 2 were replaced before anyone asked, so their functions never run.
  for (int asked = 0; asked < 2; ++asked) {
    const auto json = client.Get("/values");
    const auto csv = client.Get("/values.csv");
    ASSERT_TRUE(json && csv);
    EXPECT_EQ(json->body, "3");
    EXPECT_EQ(csv->body, "record\r\n3\r\n");
  }
  EXPECT_EQ(json_made, 1);  // the latest record's, once
  EXPECT_EQ(csv_made, 1);
}

TEST_F(LiveView, ScreenPngIsTheRenderersPictureOfTheLatestScreen) {
  Start();
  auto client = Client();
  const auto before = client.Get("/screen.png");
  ASSERT_TRUE(before);
  EXPECT_EQ(before->status, 503);
  screen::Screen screen;
  screen.PutText(1, 1, "LIVE VIEW", 14, 1);
  server_->Feed().PublishScreen(screen);
  const auto png = client.Get("/screen.png");
  ASSERT_TRUE(png);
  ASSERT_EQ(png->status, 200) << png->body;
  EXPECT_EQ(png->get_header_value("Content-Type"), "image/png");
  // Frames are numbered from 1, and this is the first screen published.
  EXPECT_EQ(png->get_header_value("X-Frame-Number"), "1");
  // The expected picture is drawn here from the same screen and fonts, and compared byte for byte,
  // so drawing and encoding must give the same bytes each time.
  const auto expected = picture::EncodePng(picture::RenderScreen(screen, picture::LoadPcFonts()));
  EXPECT_EQ(png->body, std::string(expected.begin(), expected.end()));
}

TEST_F(LiveView, FontsMissingIsAClearAnswerNotACrash) {
  // Built directly, since Start always passes the real font directory. The constructor has to
  // succeed: missing fonts show only when a picture is asked for.
  server_ = std::make_unique<LiveViewServer>(Loopback(), std::nullopt, "/nonexistent");
  // With a screen published, the 503 can no longer mean that there is no picture yet; the text of
  // the body confirms that the fonts are the reason.
  server_->Feed().PublishScreen(screen::Screen());
  auto client = Client();
  const auto png = client.Get("/screen.png");
  ASSERT_TRUE(png);
  EXPECT_EQ(png->status, 503);
  EXPECT_NE(png->body.find("console-data"), std::string::npos);
}

TEST_F(LiveView, ATokenIsCheckedOnEveryPath) {
  Start(kToken);
  auto client = Client();
  // "/nothing" gets 401 and not 404, so the token is checked before the path is looked up.
  for (const char* path : {"/", "/values", "/screen.png", "/values/stream", "/nothing"}) {
    const auto refused = client.Get(path);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 401) << path;
    EXPECT_EQ(refused->get_header_value("WWW-Authenticate"), "Bearer");
  }
  // As long as the real token, so it is refused for its content and not for its length.
  const auto wrong = client.Get("/?token=" + std::string(32, 'd'));
  ASSERT_TRUE(wrong);
  EXPECT_EQ(wrong->status, 401);
  const auto by_query = client.Get("/?token=" + kToken);
  ASSERT_TRUE(by_query);
  EXPECT_EQ(by_query->status, 200);
  const auto by_header = client.Get("/", {{"Authorization", "Bearer " + kToken}});
  ASSERT_TRUE(by_header);
  EXPECT_EQ(by_header->status, 200);
  // The right token with one character more: matching its beginning is not enough.
  const auto wrong_header = client.Get("/", {{"Authorization", "Bearer " + kToken + "x"}});
  ASSERT_TRUE(wrong_header);
  EXPECT_EQ(wrong_header->status, 401);
  // The scheme's name counts in any case, and more than one space may follow it.
  for (const char* scheme : {"bearer ", "BEARER  "}) {
    const auto any_case = client.Get("/", {{"Authorization", scheme + kToken}});
    ASSERT_TRUE(any_case);
    EXPECT_EQ(any_case->status, 200) << scheme;
  }
  const auto basic = client.Get("/", {{"Authorization", "Basic " + kToken}});
  ASSERT_TRUE(basic);
  EXPECT_EQ(basic->status, 401);
}

TEST_F(LiveView, RequestHeadsAreBoundedAndCountedPerRequest) {
  Start();
  const std::string host = "Host: 127.0.0.1\r\n";
  // Host counts as a header line: 1 + 99 = 100 lines pass and 1 + 100 = 101 get 431. Twenty lines
  // of 507 bytes are few enough but come to 10,140 bytes, so the size is bounded as well. The pair
  // of 60-line heads would exceed 100 if lines were counted per connection.
  const struct {
    std::string request;
    std::vector<int> statuses;
  } cases[] = {
      {Get("/", host + Lines(99, "X-A: b")), {200}},
      {Get("/", host + Lines(100, "X-A: b")), {431}},
      {Get("/", host + Lines(20, "X-A: " + std::string(500, 'b'))), {431}},  // 10 KB
      {Get("/" + std::string(8200, 'a')), {414}},
      // Each request of a connection has bounds of its own.
      {Get("/", host + Lines(60, "X-A: b")) + Get("/", host + Lines(60, "X-A: b")), {200, 200}},
      // A refused head ends the connection: what follows is not read.
      {Get("/", host + Lines(200, "X-A: b")) + Get("/"), {431}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Statuses(server_->Port(), c.request), c.statuses) << c.request.substr(0, 60);
  }
}

TEST_F(LiveView, HeadsRfc9112ForbidsAreAnswered400AndEndTheConnection) {
  // With a token set, any host name is accepted, so a 400 below comes from the form of the head
  // and not from the name in it.
  Start(kToken);
  const std::string auth = "Authorization: Bearer " + kToken + "\r\n";
  const std::string host = "Host: 127.0.0.1\r\n";
  const std::string next = Get("/", host + auth);
  // The Host with a NUL inside is given its length, 31, because a string made from the bare
  // literal would stop at the NUL. A repeated Content-Length passes when the values agree (0 and
  // 0) and is refused when they differ (0 and 5).
  const struct {
    std::string headers;
    int status;
  } cases[] = {
      {host + auth, 200},
      {auth, 400},                                    // no Host
      {host + "Host: evil.example\r\n" + auth, 400},  // two
      {std::string("Host: localhost\0.evil.example\r\n", 31) + auth, 400},
      {host + auth + "X-A: a\x01b\r\n", 400},
      {host + auth + "X-A: a\r\n folded\r\n", 400},
      {host + auth + "X A: b\r\n", 400},
      {host + auth + "Content-Length: 0\r\n", 200},
      {host + auth + "Content-Length: 0\r\nContent-Length: 0\r\n", 200},
      {host + auth + "Content-Length: 0\r\nContent-Length: 5\r\n", 400},
      {host + auth + "Content-Length: -1\r\n", 400},
      {host + auth + "Content-Length: +5\r\n", 400},
      {host + auth + "Content-Length: 99999999999999999999999\r\n", 400},
      {host + auth + "Content-Length: 0\r\nTransfer-Encoding: chunked\r\n", 400},
      {host + auth + "Transfer-Encoding: chunked\r\n", 400},
  };
  for (const auto& c : cases) {
    // A second request follows on the same connection: after a 400 it is never read.
    const std::vector<int> expected =
        c.status == 200 ? std::vector<int>{200, 200} : std::vector<int>{c.status};
    EXPECT_EQ(Statuses(server_->Port(), Get("/", c.headers) + next), expected) << c.headers;
  }
  // A GET's body is refused, not read as the next request.
  const std::string smuggled = Get("/values/stream", "");
  // The length given is exactly that of the second request, so it forms the whole body of the
  // first. If the body were left unread and taken for a request, a second status would follow the
  // 400.
  EXPECT_EQ(Statuses(server_->Port(), Get("/", host + auth + "Content-Length: " +
                                                   std::to_string(smuggled.size()) + "\r\n") +
                                          smuggled),
            std::vector<int>{400});
}

TEST_F(LiveView, AHeadsBoundsComeBeforeTheToken) {
  Start(kToken);
  // This head also lacks a Host and a token, either of which would be refused by itself; 431 shows
  // that the bounds are checked first.
  EXPECT_EQ(Statuses(server_->Port(), Get("/", Lines(200, "X-A: b"))), std::vector<int>{431});
}

TEST_F(LiveView, AHeadThatTakesTooLongIsRefused) {
  ServeLimits limits;
  // The limit covers the whole head. A line arrives every 100 ms, so a timer restarted by each
  // read would never run out.
  limits.request.head_time = std::chrono::seconds(1);
  Start(std::nullopt, limits);
  const int fd = testing::ConnectToLoopback(server_->Port());
  ASSERT_GE(fd, 0);
  std::string answer;
  for (int i = 0; i < 30 && answer.empty(); ++i) {  // a header line every 100 ms, never the end
    // The first round sends the 16 bytes of the request line, the later ones this 8-byte header.
    // Thirty rounds allow about 3 s, well past the limit of 1 s.
    const std::string line = "X-A: b\r\n";
    ::send(fd, i == 0 ? "GET / HTTP/1.1\r\n" : line.c_str(), i == 0 ? 16 : line.size(),
           MSG_NOSIGNAL);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    char buffer[256];
    // Does not wait, so the loop can go on sending; with nothing to read yet, recv gives -1 and
    // `answer` stays empty.
    const ssize_t got = ::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
    if (got > 0) answer.assign(buffer, static_cast<std::size_t>(got));
  }
  ::close(fd);
  EXPECT_TRUE(answer.starts_with("HTTP/1.1 408")) << answer;
}

TEST_F(LiveView, RangesAreAnsweredWithTheWholeBody) {
  Start();
  server_->Feed().PublishScreen(screen::Screen());
  auto client = Client();
  const auto whole = client.Get("/screen.png");
  ASSERT_TRUE(whole);
  // A server may ignore Range, and this one does for several ranges and for a single one: the
  // status is 200, never 206. Nothing is published in between, so the bodies can be compared.
  for (const char* range : {"bytes=0-0,2-2,4-4", "bytes=0-9"}) {
    const auto ranged = client.Get("/screen.png", {{"Range", range}});
    ASSERT_TRUE(ranged);
    EXPECT_EQ(ranged->status, 200) << range;
    EXPECT_EQ(ranged->body, whole->body) << range;
  }
}

TEST_F(LiveView, WithoutATokenOnlyLoopbackNamesAreAnswered) {
  Start();
  EXPECT_EQ(Statuses(server_->Port(), Get("/", "Host: localhost:1\r\n")), std::vector<int>{200});
  EXPECT_EQ(Statuses(server_->Port(), Get("/", "Host: rebound.example:8080\r\n")),
            std::vector<int>{421});
  server_.reset();
  Start(kToken);
  // With a token the name no longer matters, since the token decides who is answered.
  EXPECT_EQ(Statuses(server_->Port(), Get("/?token=" + kToken, "Host: rig.example\r\n")),
            std::vector<int>{200});
}

TEST(LiveViewSetup, OtherMachinesReachItOnlyWithAToken) {
  // The refusal comes from the constructor, so no server on an open address ever exists without a
  // token.
  EXPECT_THROW(LiveViewServer(ParseServeAddress("0.0.0.0:0"), std::nullopt), ServeSetupError);
  EXPECT_NO_THROW(LiveViewServer(ParseServeAddress("0.0.0.0:0"), kToken));
}

TEST(LiveViewSetup, APortInUseIsRefused) {
  // `first` has to live through the check below, as it is what holds the port.
  LiveViewServer first(ParseServeAddress("127.0.0.1:0"), std::nullopt);
  EXPECT_THROW(
      LiveViewServer(ParseServeAddress("127.0.0.1:" + std::to_string(first.Port())), std::nullopt),
      ServeSetupError);
}

using veltrane::testing::ReadEvents;

TEST_F(LiveView, TheValuesStreamDeliversEveryRecordFromTheLatestOn) {
  Start();
  Publish("0");
  std::atomic<bool> connected{false};
  // ReadEvents blocks until it has four events, so it needs a thread of its own while this one
  // publishes.
  auto reader = std::async(std::launch::async, [&] {
    return ReadEvents(server_->Port(), "/values/stream", 4, connected);
  });
  while (!connected) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  // Published only once the stream is open. A stream begins with the latest record, so one opened
  // later would miss those before it.
  for (const char* record : {"1", "2", "3"}) Publish(record);
  EXPECT_EQ(reader.get(), (std::vector<std::string>{"0", "1", "2", "3"}));
}

TEST_F(LiveView, EventIdsNameTheRunAndOnlyThisRunsIdsResume) {
  Start();
  const std::string run = server_->Feed().Run();
  EXPECT_EQ(run.size(), 16U);
  // A feed made on its own gets an identity too, without any server.
  EXPECT_NE(run, LiveFeed().Run());  // another run, another identity
  for (const char* record : {"1", "2", "3"}) Publish(record);
  // An id is the run, a dash and the record's number. After records 1 to 3, this run's id ending
  // in -1 resumes at 2; an id that is foreign or cannot be read starts at 3, the latest.
  const struct {
    std::string last_id;
    std::string first;  // the first event sent back
  } cases[] = {
      {run + "-1", "2"},            // this run: goes on after the last it had
      {"0123456789abcdef-1", "3"},  // another run's: from the latest
      {"2", "3"},                   // no run: from the latest
      {run + "-x", "3"},
  };
  for (const auto& c : cases) {
    std::atomic<bool> opened{false};
    const auto events = veltrane::testing::ReadStreamEvents(server_->Port(), "/values/stream", 1,
                                                            opened, {{"Last-Event-ID", c.last_id}});
    ASSERT_FALSE(events.empty()) << c.last_id;
    EXPECT_EQ(events[0].data, c.first) << c.last_id;
    EXPECT_EQ(events[0].id, run + "-" + c.first) << c.last_id;
  }
}

TEST_F(LiveView, TheScreenStreamSaysAliveOnlyWhileTheMainLoopIs) {
  ServeLimits limits;
  // An alive event is due every 0.05 s, and the main loop counts as stuck after 0.3 s away, which
  // keeps the test short.
  limits.alive_seconds = 0.05;
  limits.stuck_seconds = 0.3;
  Start(std::nullopt, limits);
  LiveFeed& feed = server_->Feed();
  feed.PublishScreen(screen::Screen());
  feed.WaitBegins();  // waiting for a key: alive however long
  std::atomic<bool> opened{false};
  auto events = veltrane::testing::ReadStreamEvents(server_->Port(), "/screen/stream", 3, opened);
  ASSERT_EQ(events.size(), 3U);
  EXPECT_EQ(events[0].name, "message");
  // An alive event brings no new picture, so its id stays that of the last frame.
  EXPECT_EQ(events[0].id, feed.Run() + "-1");
  EXPECT_EQ(events[1].name, "alive");
  EXPECT_EQ(events[1].id, feed.Run() + "-1");
  feed.WaitEnds();  // and then away, stuck: after a while the stream says nothing but comments
  // Longer than the 0.3 s after which the loop counts as stuck, so the stream opened next must
  // stay without alive events from its start.
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  httplib::Client client("127.0.0.1", server_->Port());
  std::string text;
  client.Get("/screen/stream", [&](const char* data, std::size_t length) {
    text.append(data, length);
    // The stream does not end by itself; returning false once 200 bytes have come makes httplib
    // drop it.
    return text.size() < 200;
  });
  EXPECT_NE(text.find("event: message"), std::string::npos);
  EXPECT_EQ(text.find("event: alive"), std::string::npos) << text;
}

TEST_F(LiveView, ThePagesOneStreamCarriesPicturesValuesAndTheRunsState) {
  ServeLimits limits;
  limits.alive_seconds = 0.05;
  Start(std::nullopt, limits);
  LiveFeed& feed = server_->Feed();
  feed.PublishScreen(screen::Screen());
  feed.PublishRunGoing(true);
  Publish("{\"record\":1}");
  // Puts the main loop in a wait, so that the fourth event can be "alive".
  feed.WaitBegins();
  std::atomic<bool> opened{false};
  const auto events = veltrane::testing::ReadStreamEvents(server_->Port(), "/stream", 4, opened);
  ASSERT_EQ(events.size(), 4U);
  EXPECT_EQ(events[0].name, "screen");
  EXPECT_TRUE(events[0].data.starts_with(R"({"frame":1,"png":"iVBORw0KGgo)")) << events[0].data;
  EXPECT_EQ(events[1].name, "run");
  EXPECT_EQ(events[1].data, "going");
  EXPECT_EQ(events[2].name, "values");
  EXPECT_EQ(events[2].data, "{\"record\":1}");
  EXPECT_EQ(events[2].id, feed.Run() + "-1");
  EXPECT_EQ(events[3].name, "alive");
  EXPECT_EQ(events[3].id, feed.Run() + "-1");
}

TEST(LiveViewSetup, ATokenOnAnAddressOthersReachIsToldToTravelUnencrypted) {
  // On loopback the token does not leave the machine, so there is nothing to warn of.
  EXPECT_EQ(LiveViewServer(Loopback(), kToken).Warning(), "");
  LiveViewServer reachable(ParseServeAddress("0.0.0.0:0"), kToken);
  EXPECT_NE(reachable.Warning().find("token travels unencrypted on 0.0.0.0"), std::string::npos);
  // The page hears it first.
  std::atomic<bool> opened{false};
  const auto events = veltrane::testing::ReadStreamEvents(reachable.Port(), "/stream", 1, opened,
                                                          {{"Authorization", "Bearer " + kToken}});
  ASSERT_EQ(events.size(), 1U);
  EXPECT_EQ(events[0].name, "warning");
  EXPECT_EQ(events[0].data, reachable.Warning());
}

TEST_F(LiveView, EventStreamsAreBounded) {
  ServeLimits limits;
  // One stream in all: the reader takes it on /values/stream, and the refusal below comes on
  // another path, so the paths share the limit.
  limits.streams = 1;
  Start(std::nullopt, limits);
  Publish("0");
  std::atomic<bool> connected{false};
  auto reader = std::async(std::launch::async, [&] {
    // It asks for two events but only "0" exists, so the stream stays open until "1" is published
    // after the refusal.
    return ReadEvents(server_->Port(), "/values/stream", 2, connected);
  });
  while (!connected) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  auto client = Client();
  const auto refused = client.Get("/screen/stream");
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->status, 503);
  EXPECT_FALSE(refused->get_header_value("Retry-After").empty());
  EXPECT_EQ(refused->get_header_value("Connection"), "close");
  Publish("1");
  EXPECT_EQ(reader.get().size(), 2U);
}

TEST_F(LiveView, AHugeRequestIsRefused) {
  Start();
  auto client = Client();
  const auto long_uri = client.Get("/" + std::string(20000, 'a'));
  // The client must get a readable answer, not just a broken connection, though its request is
  // longer than the server takes.
  ASSERT_TRUE(long_uri);
  EXPECT_EQ(long_uri->status, 414);
}

TEST_F(LiveView, StoppingEndsOpenStreams) {
  Start();
  std::atomic<bool> connected{false};
  server_->Feed().PublishScreen(screen::Screen());
  auto reader = std::async(std::launch::async, [&] {
    // Far more events than will ever come, so the reader returns only when the server ends the
    // stream.
    return ReadEvents(server_->Port(), "/screen/stream", 100, connected);
  });
  while (!connected) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  server_.reset();  // must not wait for the heartbeat or the client
  EXPECT_EQ(reader.get(), std::vector<std::string>{"1"});
}

}  // namespace
}  // namespace veltrane::serve
