// SPDX-License-Identifier: MIT
// /metrics of the live view's server: the record's gauges as published, then the server's own
// counters, behind the same token as every path.
#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "platform/picture/pc_fonts.h"
#include "platform/serve/live_view_server.h"
#include "support/event_stream.h"

namespace veltrane::serve {
namespace {

// Scrapes /metrics over loopback HTTP and checks the text against what was published and
// requested. Start has to come first in a test, since both the clients and the feed go through
// server_, which is null until then. Port 0 lets the system pick a free port, and Port() tells the
// clients which. Records enter through Feed() and come back as gauges ahead of the server's own
// lines; counts, which may trail, are awaited through MetricsHolding.
const std::string kToken(32, 'c');

class Metrics : public ::testing::Test {
 protected:
  void Start(std::optional<std::string> token = std::nullopt) {
    server_ = std::make_unique<LiveViewServer>(ParseServeAddress("127.0.0.1:0"), std::move(token),
                                               picture::kConsoleFontDirectory);
  }
  httplib::Client Client() {
    httplib::Client client("127.0.0.1", server_->Port());
    client.set_read_timeout(5, 0);
    return client;
  }
  // /metrics once it holds every one of `lines` (each response is counted on its own thread just
  // after it has been sent, so the counts may trail the answers a little).
  std::string MetricsHolding(const std::vector<std::string>& lines, const std::string& token = "") {
    auto client = Client();
    if (!token.empty()) client.set_bearer_token_auth(token);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    std::string body;
    while (std::chrono::steady_clock::now() < deadline) {
      // A scrape that gets no answer leaves the last body received in place, and that one is
      // searched again and shown on failure.
      if (const auto metrics = client.Get("/metrics")) body = metrics->body;
      // The added newline ties a match to the line's end: a wanted count of 1 is not found in a
      // line that reads 10.
      if (std::all_of(lines.begin(), lines.end(), [&](const std::string& line) {
            return body.find(line + "\n") != std::string::npos;
          })) {
        return body;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ADD_FAILURE() << "not every line of " << ::testing::PrintToString(lines) << " in\n" << body;
    return body;
  }
  std::unique_ptr<LiveViewServer> server_;
};

TEST_F(Metrics, TheRecordsGaugesComeFirstThenTheServersCounters) {
  Start();
  auto client = Client();
  const auto before = client.Get("/metrics");
  ASSERT_TRUE(before);
  EXPECT_EQ(before->status, 200);  // a scrape before the first record is no failed scrape
  EXPECT_EQ(before->get_header_value("Content-Type"), "text/plain; version=0.0.4; charset=utf-8");
  // rfind from position 0 can match at the start alone, so a result of 0 means the body begins
  // with this text.
  EXPECT_EQ(before->body.rfind("# HELP veltrane_run_going", 0), 0U) << before->body;
  // The match runs across the line break, so nothing may stand between this gauge and the first
  // counter.
  EXPECT_NE(before->body.find("\nveltrane_run_going 0\n# HELP veltrane_live_view_requests_total"),
            std::string::npos)
      << before->body;

  // A record's gauges are made when a scrape asks for them, once, from the latest record.
  LiveFeed& feed = server_->Feed();
  int made = 0;
  for (const char* text : {"veltrane_record{rig=\"A\"} 1\n", "veltrane_record{rig=\"A\"} 2\n"}) {
    feed.PublishValues([] { return std::string("{}"); }, [](const std::string&) { return ""; },
                       [text, &made] {
                         ++made;
                         return std::string(text);
                       });
  }
  // The label text lands between the braces of the server's own lines: veltrane_run_going 0
  // becomes veltrane_run_going{rig="A"} 1.
  feed.PublishLabels("rig=\"A\"");
  feed.PublishRunGoing(true);
  EXPECT_EQ(made, 0);
  for (int scrape = 0; scrape < 2; ++scrape) {
    const auto after = client.Get("/metrics");
    ASSERT_TRUE(after);
    EXPECT_EQ(after->body.rfind("veltrane_record{rig=\"A\"} 2\n# HELP veltrane_run_going", 0), 0U)
        << after->body;
    EXPECT_NE(after->body.find("\nveltrane_run_going{rig=\"A\"} 1\n"), std::string::npos);
    EXPECT_NE(after->body.find("\nveltrane_live_view_open_streams{rig=\"A\"} 0\n"),
              std::string::npos);
  }
  // Two records and two scrapes make one call: the first record was replaced before a scrape asked
  // for it, and the second scrape reused the text made for the first.
  EXPECT_EQ(made, 1);
}

TEST_F(Metrics, CountRequestsByCodeTheRefusedAndTheOpenStreams) {
  Start();
  auto client = Client();
  // The result is true once an answer arrives, whatever its status, so the 404, 405 and 503 below
  // pass these asserts too.
  ASSERT_TRUE(client.Get("/"));
  ASSERT_TRUE(client.Get("/nowhere"));
  ASSERT_TRUE(client.Post("/metrics", "x", "text/plain"));
  ASSERT_TRUE(client.Get("/values"));  // 503: no record yet, which is no refusal
  const std::string body = MetricsHolding({
      "veltrane_live_view_requests_total{code=\"404\"} 1",
      "veltrane_live_view_requests_total{code=\"405\"} 1",
      "veltrane_live_view_requests_total{code=\"503\"} 1",
      "veltrane_live_view_refused_total 1",
      "veltrane_live_view_open_streams 0",
  });
  // The number of polls varies from run to run, so the count of 200s is left open.
  EXPECT_NE(body.find("veltrane_live_view_requests_total{code=\"200\"} "), std::string::npos);

  std::atomic<bool> opened{false};
  auto stream = std::async(std::launch::async, [&] {
    return testing::ReadEvents(server_->Port(), "/values/stream", 1, opened);
  });
  while (!opened) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  // The reader wants a single event, so the open stream has to be seen before the record below
  // lets it finish.
  MetricsHolding({"veltrane_live_view_open_streams 1"});
  server_->Feed().PublishValues([] { return std::string("{}"); },
                                [](const std::string&) { return std::string(); });
  EXPECT_EQ(stream.get().size(), 1U);
}

TEST_F(Metrics, NeedTheTokenAsEveryPathDoes) {
  Start(kToken);
  auto client = Client();
  const auto refused = client.Get("/metrics");
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->status, 401);
  client.set_bearer_token_auth(kToken);
  const auto served = client.Get("/metrics");
  ASSERT_TRUE(served);
  EXPECT_EQ(served->status, 200);
  // The polls need the token as well: without it they would be answered 401 themselves and never
  // show the counts.
  MetricsHolding({"veltrane_live_view_requests_total{code=\"401\"} 1"}, kToken);
}

}  // namespace
}  // namespace veltrane::serve
