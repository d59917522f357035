// The live view in a real browser: the built program runs the sample rig in tmux with --serve, and
// headless Chromium's screenshot of the page must be the program's own picture of the screen.
#include <gtest/gtest.h>
#include <httplib.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "platform/picture/read_png.h"
#include "support/temp_directory.h"
#include "support/tmux_session.h"

namespace veltrane::testing {
namespace {

using terminal::TmuxSession;

std::string FindOnPath(const std::string& name) {
  std::istringstream path(std::getenv("PATH") ? std::getenv("PATH") : "");
  for (std::string directory; std::getline(path, directory, ':');) {
    const std::filesystem::path candidate = std::filesystem::path(directory) / name;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate.string();
  }
  return "";
}

class LiveViewInBrowser : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
    chromium_ = FindOnPath("chromium");
    if (chromium_.empty()) GTEST_SKIP() << "Chromium is not installed (Debian package chromium)";
    for (const char* file : {"VTCONS.CON", "920601.dat"}) {
      std::filesystem::copy_file(std::filesystem::path(VELTRANE_EXAMPLES) / file, dir / file);
    }
  }

  // The port the program reported on its error output.
  int StartProgram() {
    const std::string command =
        "sh -c \"cd '" + dir.Path().string() + "' && '" + std::string(VELTRANE_PROGRAM) +
        "' --serve 127.0.0.1:0 --time-scale 30 2>serve.log; exec sleep 600\"";
    session_ = std::make_unique<TmuxSession>(command, 80, 43);
    int port = 0;
    TmuxSession::WaitFor([&] {
      std::ifstream log(dir / "serve.log");
      std::string line;
      std::getline(log, line);
      const std::size_t colon = line.rfind(':');
      if (line.find("live view at http://127.0.0.1:") == std::string::npos) return false;
      port = std::atoi(line.c_str() + colon + 1);
      return port > 0;
    });
    return port;
  }

  // Chromium's screenshot of the page at the picture's own size.
  picture::Picture Screenshot(int port) {
    const std::filesystem::path shot = dir / "shot.png";
    std::filesystem::remove(shot);
    std::string command = "'" + chromium_ +
                          "' --headless --disable-gpu --disable-quic --no-first-run "
                          "--disable-background-networking --disable-component-update "
                          "--disable-sync --hide-scrollbars --window-size=640,350 --timeout=3000 "
                          "--user-data-dir='" +
                          (dir / "chromium").string() + "' --screenshot='" + shot.string() + "'";
    // Chromium refuses to start as root with its sandbox; the project's users are not root.
    if (::geteuid() == 0) command += " --no-sandbox";
    command += " http://127.0.0.1:" + std::to_string(port) + "/ >/dev/null 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0);
    return picture::testing::ReadPng(shot);
  }

  // The server's own picture of the latest screen and its frame number.
  std::pair<picture::Picture, std::string> ServerPicture(int port) {
    httplib::Client client("127.0.0.1", port);
    const auto response = client.Get("/screen.png");
    if (!response || response->status != 200) return {};
    const std::filesystem::path file = dir / "server.png";
    std::ofstream(file, std::ios::binary) << response->body;
    return {picture::testing::ReadPng(file), response->get_header_value("X-Frame-Number")};
  }

  // A screenshot taken while the server's frame stayed the same, with that frame's picture.
  std::pair<picture::Picture, picture::Picture> StillScreenshot(int port) {
    for (int attempt = 0; attempt < 5; ++attempt) {
      const auto before = ServerPicture(port);
      const picture::Picture shot = Screenshot(port);
      const auto after = ServerPicture(port);
      if (!before.second.empty() && before.second == after.second) return {shot, before.first};
    }
    ADD_FAILURE() << "the screen never stayed still for a screenshot";
    return {};
  }

  TempDirectory dir;
  std::string chromium_;
  std::unique_ptr<TmuxSession> session_;
};

TEST_F(LiveViewInBrowser, ThePageShowsTheProgramsPictureAndFollowsTheRun) {
  const int port = StartProgram();
  ASSERT_GT(port, 0) << session_->Capture();
  ASSERT_TRUE(session_->WaitForText("Welcomes You!")) << session_->Capture();
  session_->SendKeys({"Enter"});
  ASSERT_TRUE(session_->WaitForText("WorkSet")) << session_->Capture();
  const auto [menu_shot, menu_picture] = StillScreenshot(port);
  EXPECT_TRUE(menu_shot.rgb == menu_picture.rgb) << "the menu screen differs in the browser";

  session_->SendKeys({"M-r", "s"});  // Run/Start Run: a record every two seconds
  ASSERT_TRUE(TmuxSession::WaitFor([&] {
    return session_->Capture().find("TREF") != std::string::npos;
  })) << session_->Capture();
  const auto [run_shot, run_picture] = StillScreenshot(port);
  EXPECT_TRUE(run_shot.rgb == run_picture.rgb) << "the run display differs in the browser";

  // The next record changes the live table; the page follows.
  ASSERT_TRUE(
      TmuxSession::WaitFor([&] { return ServerPicture(port).first.rgb != run_picture.rgb; }));
  const auto [next_shot, next_picture] = StillScreenshot(port);
  EXPECT_TRUE(next_shot.rgb == next_picture.rgb);
  EXPECT_FALSE(next_shot.rgb == run_shot.rgb) << "the page did not follow the run";
  session_->SendKeys({"Escape"});
}

}  // namespace
}  // namespace veltrane::testing
