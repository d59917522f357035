// SPDX-License-Identifier: MIT
#include "platform/serve/live_view_server.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "platform/picture/png_file.h"
#include "platform/picture/screen_picture.h"
#include "support/event_stream.h"

namespace veltrane::serve {
namespace {

const std::string kToken(32, 'c');

ServeAddress Loopback() { return ParseServeAddress("127.0.0.1:0"); }

class LiveView : public ::testing::Test {
 protected:
  httplib::Client Client() {
    httplib::Client client("127.0.0.1", server_->Port());
    client.set_read_timeout(5, 0);
    return client;
  }
  void Start(std::optional<std::string> token = std::nullopt, ServeLimits limits = {}) {
    server_ = std::make_unique<LiveViewServer>(Loopback(), std::move(token),
                                               picture::kConsoleFontDirectory, limits);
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
  EXPECT_NE(policy.find("script-src 'sha256-"), std::string::npos);
  EXPECT_EQ(page->get_header_value("X-Content-Type-Options"), "nosniff");
  const auto missing = client.Get("/etc/passwd");
  ASSERT_TRUE(missing);
  EXPECT_EQ(missing->status, 404);
  EXPECT_EQ(missing->get_header_value("X-Content-Type-Options"), "nosniff");
  EXPECT_TRUE(server_->Url().starts_with("http://127.0.0.1:"));
}

TEST_F(LiveView, AnswersOnlyGetAndHead) {
  Start();
  auto client = Client();
  const auto head = client.Head("/");
  ASSERT_TRUE(head);
  EXPECT_EQ(head->status, 200);
  EXPECT_TRUE(head->body.empty());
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
  server_->Feed().PublishValues(R"({"record":1})");
  server_->Feed().PublishValues(R"({"record":2})");
  const auto after = client.Get("/values");
  ASSERT_TRUE(after);
  EXPECT_EQ(after->status, 200);
  EXPECT_EQ(after->get_header_value("Content-Type"), "application/json");
  EXPECT_EQ(after->body, R"({"record":2})");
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
  EXPECT_EQ(png->get_header_value("X-Frame-Number"), "1");
  const auto expected = picture::EncodePng(picture::RenderScreen(screen, picture::LoadPcFonts()));
  EXPECT_EQ(png->body, std::string(expected.begin(), expected.end()));
}

TEST_F(LiveView, FontsMissingIsAClearAnswerNotACrash) {
  server_ = std::make_unique<LiveViewServer>(Loopback(), std::nullopt, "/nonexistent");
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
  for (const char* path : {"/", "/values", "/screen.png", "/values/stream", "/nothing"}) {
    const auto refused = client.Get(path);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 401) << path;
    EXPECT_EQ(refused->get_header_value("WWW-Authenticate"), "Bearer");
  }
  const auto wrong = client.Get("/?token=" + std::string(32, 'd'));
  ASSERT_TRUE(wrong);
  EXPECT_EQ(wrong->status, 401);
  const auto by_query = client.Get("/?token=" + kToken);
  ASSERT_TRUE(by_query);
  EXPECT_EQ(by_query->status, 200);
  const auto by_header = client.Get("/", {{"Authorization", "Bearer " + kToken}});
  ASSERT_TRUE(by_header);
  EXPECT_EQ(by_header->status, 200);
  const auto wrong_header = client.Get("/", {{"Authorization", "Bearer " + kToken + "x"}});
  ASSERT_TRUE(wrong_header);
  EXPECT_EQ(wrong_header->status, 401);
}

TEST(LiveViewSetup, OtherMachinesReachItOnlyWithAToken) {
  EXPECT_THROW(LiveViewServer(ParseServeAddress("0.0.0.0:0"), std::nullopt), ServeSetupError);
  EXPECT_NO_THROW(LiveViewServer(ParseServeAddress("0.0.0.0:0"), kToken));
}

TEST(LiveViewSetup, APortInUseIsRefused) {
  LiveViewServer first(ParseServeAddress("127.0.0.1:0"), std::nullopt);
  EXPECT_THROW(
      LiveViewServer(ParseServeAddress("127.0.0.1:" + std::to_string(first.Port())), std::nullopt),
      ServeSetupError);
}

using veltrane::testing::ReadEvents;

TEST_F(LiveView, TheValuesStreamDeliversEveryRecordFromTheLatestOn) {
  Start();
  server_->Feed().PublishValues("0");
  std::atomic<bool> connected{false};
  auto reader = std::async(std::launch::async, [&] {
    return ReadEvents(server_->Port(), "/values/stream", 4, connected);
  });
  while (!connected) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  for (const char* record : {"1", "2", "3"}) server_->Feed().PublishValues(record);
  EXPECT_EQ(reader.get(), (std::vector<std::string>{"0", "1", "2", "3"}));
}

TEST_F(LiveView, EventStreamsAreBounded) {
  ServeLimits limits;
  limits.streams = 1;
  Start(std::nullopt, limits);
  server_->Feed().PublishValues("0");
  std::atomic<bool> connected{false};
  auto reader = std::async(std::launch::async, [&] {
    return ReadEvents(server_->Port(), "/values/stream", 2, connected);
  });
  while (!connected) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  auto client = Client();
  const auto refused = client.Get("/screen/stream");
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->status, 503);
  server_->Feed().PublishValues("1");
  EXPECT_EQ(reader.get().size(), 2U);
}

TEST_F(LiveView, AHugeRequestIsRefused) {
  Start();
  auto client = Client();
  const auto long_uri = client.Get("/" + std::string(20000, 'a'));
  ASSERT_TRUE(long_uri);
  EXPECT_EQ(long_uri->status, 414);
}

TEST_F(LiveView, StoppingEndsOpenStreams) {
  Start();
  std::atomic<bool> connected{false};
  server_->Feed().PublishScreen(screen::Screen());
  auto reader = std::async(std::launch::async, [&] {
    return ReadEvents(server_->Port(), "/screen/stream", 100, connected);
  });
  while (!connected) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  server_.reset();  // must not wait for the heartbeat or the client
  EXPECT_EQ(reader.get(), std::vector<std::string>{"1"});
}

}  // namespace
}  // namespace veltrane::serve
