// SPDX-License-Identifier: MIT
#include "platform/serve/serve_access.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

namespace veltrane::serve {
namespace {

// These tests cover the rules for who may reach the live view: which addresses it can listen on,
// which token files it accepts, and how host names, bearer headers and tokens are compared. Most
// run a table of texts through one function and print the failing text. Bad addresses and token
// files throw ServeSetupError, while a request's header that does not fit gives false or nullopt.
// The token tests write real files, since their permissions and kind count as well as their
// content.
struct AddressCase {
  const char* text;
  const char* host;
  int port;
  bool loopback;
};

TEST(ServeAddress, ReadsAddressesAndKnowsLoopback) {
  const AddressCase cases[] = {
      {"127.0.0.1:8080", "127.0.0.1", 8080, true},
      {"127.1.2.3:0", "127.1.2.3", 0, true},
      {"localhost:81", "127.0.0.1", 81, true},
      {"[::1]:8080", "::1", 8080, true},
      {"8080", "127.0.0.1", 8080, true},
      {"0.0.0.0:8080", "0.0.0.0", 8080, false},
      {"192.0.2.7:9000", "192.0.2.7", 9000, false},
      {"[::]:9000", "::", 9000, false},
  };
  for (const AddressCase& c : cases) {
    const ServeAddress address = ParseServeAddress(c.text);
    EXPECT_EQ(address.host, c.host) << c.text;
    EXPECT_EQ(address.port, c.port) << c.text;
    EXPECT_EQ(address.loopback, c.loopback) << c.text;
  }
}

TEST(ServeAddress, RefusesNamesAndBadPorts) {
  // Names other than localhost are refused, not looked up. 65536 is one above the highest port,
  // and "[::1]" has no port.
  for (const char* text : {"example.org:80", "127.0.0.1:", "127.0.0.1:65536", "127.0.0.1:-1",
                           "127.0.0.1:80x", ":", "", "[::1]", "host name:80"}) {
    EXPECT_THROW(ParseServeAddress(text), ServeSetupError) << text;
  }
}

class TokenFile : public ::testing::Test {
 protected:
  // Every call writes the same path, so a test has one token file at a time. The permissions are
  // set after writing, so the umask has no say in them.
  std::filesystem::path Write(const std::string& content,
                              std::filesystem::perms perms = std::filesystem::perms::owner_read |
                                                             std::filesystem::perms::owner_write) {
    std::filesystem::path path = directory_ / "token";
    std::ofstream(path) << content;
    std::filesystem::permissions(path, perms);
    return path;
  }
  void SetUp() override {
    // The process number and the test's name keep tests that run at the same time out of each
    // other's files.
    directory_ = std::filesystem::temp_directory_path() /
                 ("serve-token-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(directory_);
  }
  void TearDown() override { std::filesystem::remove_all(directory_); }
  std::filesystem::path directory_;
};

TEST_F(TokenFile, AcceptsLongEnoughUrlSafeSecrets) {
  const std::string hex32(32, 'a');                        // 128 bits in hexadecimal
  const std::string base64url = "Ab-_.~0123456789abcdeZ";  // 22 characters, 132 bits
  // The line end that an editor or echo leaves, LF or CRLF, is not part of the token.
  EXPECT_EQ(LoadAccessToken(Write(hex32 + "\n")), hex32);
  EXPECT_EQ(LoadAccessToken(Write(base64url + "\r\n")), base64url);
}

TEST_F(TokenFile, RefusesWeakOrUnsafeSecrets) {
  // Both fall just short of 128 bits: 31 hexadecimal digits carry 31 x 4 = 124, and 21 characters
  // of 6 bits carry 126.
  const std::string too_short_hex(31, 'f');
  const std::string too_short_text = "Abcdefghijklmnopqrstu";  // 21 characters
  // The texts with 40 letters are long enough and are refused for the space, "+" or "/" in them.
  for (const std::string& content : {too_short_hex, too_short_text, std::string(40, 'a') + " x",
                                     std::string(40, 'a') + "+/", std::string()}) {
    EXPECT_THROW(LoadAccessToken(Write(content)), ServeSetupError) << content;
  }
}

TEST_F(TokenFile, RefusesFilesOthersCanReadAndWhatIsNotAFile) {
  using std::filesystem::perms;
  // The content would pass; being readable by the group is what refuses it.
  EXPECT_THROW(LoadAccessToken(Write(std::string(32, 'a'), perms::owner_read | perms::group_read)),
               ServeSetupError);
  EXPECT_THROW(LoadAccessToken(directory_), ServeSetupError);
  const std::filesystem::path fifo = directory_ / "fifo";
  // ASSERT, because without the pipe the next check would pass merely for a missing file.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_THROW(LoadAccessToken(fifo), ServeSetupError);  // refused without blocking on the pipe
  EXPECT_THROW(LoadAccessToken(directory_ / "missing"), ServeSetupError);
}

TEST(HostNamesLoopback, KnowsLoopbacksNamesWithAnyPort) {
  // "localhost:" passes too: the port after the colon may be empty.
  for (const char* host : {"localhost", "LocalHost:8080", "127.0.0.1", "127.9.9.9:1", "[::1]",
                           "[::1]:8080", "localhost:"}) {
    EXPECT_TRUE(HostNamesLoopback(host)) << host;
  }
  // "127.0.0.1.example" starts like a loopback address but is a name, so the whole host has to
  // match. A bracket left open or text after the port is refused too.
  for (const char* host :
       {"", "rebound.example", "rebound.example:8080", "localhost.example", "127.0.0.1.example",
        "10.0.0.1:80", "[::2]", "[::1", "localhost:80x", "[::1]x", "0.0.0.0"}) {
    EXPECT_FALSE(HostNamesLoopback(host)) << host;
  }
}

TEST(BearerCredentials, TakesTheSchemeInAnyCase) {
  EXPECT_EQ(BearerCredentials("Bearer abc"), "abc");
  EXPECT_EQ(BearerCredentials("bearer  abc"), "abc");
  EXPECT_EQ(BearerCredentials("BEARER abc"), "abc");
  EXPECT_EQ(BearerCredentials("Basic abc"), std::nullopt);
  // At least one space must part the scheme from the token.
  EXPECT_EQ(BearerCredentials("Bearerabc"), std::nullopt);
  EXPECT_EQ(BearerCredentials(""), std::nullopt);
}

TEST(TokensEqual, ComparesWholeTexts) {
  EXPECT_TRUE(TokensEqual("secret-token", "secret-token"));
  EXPECT_FALSE(TokensEqual("secret-token", "secret-tokem"));
  // Neither text may be just the beginning of the other.
  EXPECT_FALSE(TokensEqual("secret-token", "secret-token2"));
  EXPECT_FALSE(TokensEqual("secret-token", "secret"));
  EXPECT_FALSE(TokensEqual("secret-token", ""));
}

}  // namespace
}  // namespace veltrane::serve
