// SPDX-License-Identifier: MIT
// The live view over TLS, with certificates made by openssl for each test, through real sockets.
#include <gtest/gtest.h>
#include <httplib.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/picture/screen_picture.h"
#include "platform/serve/live_view_server.h"
#include "platform/serve/tls_certificate.h"
#include "support/loopback_connection.h"
#include "support/temp_directory.h"

namespace veltrane::serve {
namespace {

using std::chrono::steady_clock;
// These tests run the live view over TLS with certificates that the openssl command makes in a
// temporary directory, so that command must be installed. MakePair writes a certificate and key,
// Start loads them into a TlsCertificate shared with the server, and TlsProbe connects as a client
// that checks what it is shown. Serial numbers tell the certificates apart: a test swaps the files
// with Replace, then looks at which serial new connections see. What the certificate reports while
// running is collected in reports_.
const std::string kToken(32, 'c');

// A client's TLS connection that trusts the test's certificate for "localhost" alone.
class TlsProbe {
 public:
  // Connects and shakes hands at once. A failure does not throw; it is kept for Handshaken(), and
  // a certificate outside `trusted` or for another name counts as one.
  TlsProbe(int port, const std::filesystem::path& trusted)
      : context_(SSL_CTX_new(TLS_client_method()), SSL_CTX_free),
        fd_(testing::ConnectToLoopback(port)) {
    SSL_CTX_load_verify_locations(context_.get(), trusted.c_str(), nullptr);
    SSL_CTX_set_verify(context_.get(), SSL_VERIFY_PEER, nullptr);
    ssl_ = SSL_new(context_.get());
    SSL_set1_host(ssl_, "localhost");
    SSL_set_fd(ssl_, fd_);
    handshaken_ = fd_ >= 0 && SSL_connect(ssl_) == 1;
    // OpenSSL keeps its errors in a queue for each thread. One left here could be mistaken for the
    // failure of a later call, on this connection or another.
    ERR_clear_error();
  }
  ~TlsProbe() {
    // SSL_set_fd does not hand over the socket, so it is closed separately, after the SSL object
    // that uses it is gone.
    SSL_free(ssl_);
    if (fd_ >= 0) ::close(fd_);
  }
  // The probe owns its SSL object and socket; a copy would release both twice.
  TlsProbe(const TlsProbe&) = delete;
  TlsProbe& operator=(const TlsProbe&) = delete;

  bool Handshaken() const { return handshaken_; }
  // The serial number of the certificate the server showed (-1: none).
  long Serial() const {
    // This call gives a reference of our own, freed below; X509_free accepts null, so the case
    // without a certificate needs no branch. The serial number belongs to the certificate and is
    // read before the free.
    X509* certificate = SSL_get1_peer_certificate(ssl_);
    const long serial = certificate ? ASN1_INTEGER_get(X509_get_serialNumber(certificate)) : -1;
    X509_free(certificate);
    return serial;
  }
  void Send(const std::string& text) {
    SSL_write(ssl_, text.data(), static_cast<int>(text.size()));
  }
  // All the server sends until it ends the connection (or 5 s pass without a byte).
  std::string ReadToEnd() {
    std::string all;
    char buffer[16384];
    // An orderly end, an error and a timeout all stop the loop alike, and what came before is
    // returned.
    for (int got; (got = SSL_read(ssl_, buffer, sizeof buffer)) > 0;) {
      all.append(buffer, static_cast<std::size_t>(got));
    }
    ERR_clear_error();
    return all;
  }
  // "Connection: close" makes the server end the connection after its answer; otherwise ReadToEnd
  // would wait for more. Each extra header brings its own CRLF.
  std::string Ask(const std::string& path, const std::string& headers = "") {
    Send("GET " + path + " HTTP/1.1\r\nHost: localhost\r\nConnection: close\r\n" + headers +
         "\r\n");
    return ReadToEnd();
  }

 private:
  std::unique_ptr<SSL_CTX, decltype(&SSL_CTX_free)> context_;
  int fd_;
  SSL* ssl_ = nullptr;
  bool handshaken_ = false;
};

// Without a CRLF, find gives npos and the whole text is returned, so an empty answer gives an
// empty line.
std::string StatusLine(const std::string& answer) { return answer.substr(0, answer.find("\r\n")); }

class LiveViewTls : public ::testing::Test {
 protected:
  // A self-signed certificate for localhost and 127.0.0.1 with this serial number, and its key.
  TlsFiles MakePair(const std::string& name, int serial) {
    TlsFiles files{directory_ / (name + ".crt"), directory_ / (name + ".key")};
    // An elliptic-curve key is quick to make, and -nodes leaves it unencrypted, so it loads
    // without a password.
    const std::string command =
        "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes -days 2 -subj "
        "/CN=localhost -addext subjectAltName=DNS:localhost,IP:127.0.0.1 -set_serial " +
        std::to_string(serial) + " -keyout '" + files.key.string() + "' -out '" +
        files.certificate.string() + "' 2>/dev/null";
    // Not ASSERT, which cannot be used in a function that returns a value; the test goes on with
    // the failure recorded.
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return files;
  }
  void Start(const TlsFiles& files, ServeLimits limits = {},
             std::optional<std::string> token = std::nullopt) {
    certificate_ = std::make_shared<TlsCertificate>(
        files, [this](const std::string& text) { reports_.push_back(text); });
    server_ =
        std::make_unique<LiveViewServer>(ParseServeAddress("127.0.0.1:0"), std::move(token),
                                         picture::kConsoleFontDirectory, limits, certificate_);
  }
  // Puts a pair in place of the one served, as a renewal does: each file replaced whole.
  void Replace(const TlsFiles& served, const TlsFiles& renewed) {
    // Each rename swaps its file in one step, but the two together do not: between them the new
    // certificate stands beside the old key. The sources are gone afterwards.
    std::filesystem::rename(renewed.certificate, served.certificate);
    std::filesystem::rename(renewed.key, served.key);
  }

  veltrane::testing::TempDirectory directory_;
  std::shared_ptr<TlsCertificate> certificate_;
  std::unique_ptr<LiveViewServer> server_;
  std::vector<std::string> reports_;
};

TEST_F(LiveViewTls, ServesHttpsOnlyAndItsTokenTravelsEncrypted) {
  const TlsFiles files = MakePair("served", 1);
  Start(files, {}, kToken);
  EXPECT_TRUE(server_->Url().starts_with("https://127.0.0.1:"));
  httplib::SSLClient client("localhost", server_->Port());
  // The certificate is self-signed, so it serves as its own authority.
  client.set_ca_cert_path(files.certificate.c_str());
  client.enable_server_certificate_verification(true);
  client.set_read_timeout(5, 0);
  client.set_bearer_token_auth(kToken.c_str());
  // One connection, kept alive between the requests.
  for (const char* path : {"/", "/metrics", "/"}) {
    const auto answer = client.Get(path);
    ASSERT_TRUE(answer) << path << ": " << httplib::to_string(answer.error());
    EXPECT_EQ(answer->status, 200) << path;
  }
  // An encrypted connection does not stand in for the token.
  TlsProbe without_token(server_->Port(), files.certificate);
  EXPECT_EQ(StatusLine(without_token.Ask("/values")), "HTTP/1.1 401 Unauthorized");
  // Plain HTTP on the TLS port is told, in plain HTTP, to ask for HTTPS.
  httplib::Client plain("127.0.0.1", server_->Port());
  plain.set_read_timeout(5, 0);
  const auto refused = plain.Get("/");
  // A result at all means that the answer was readable as plain HTTP, not as TLS records.
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->status, 400);
  EXPECT_NE(refused->body.find("answers HTTPS only"), std::string::npos) << refused->body;
  // Over TLS the token crosses the network encrypted: no warning, at start or on the page.
  LiveViewServer reachable(ParseServeAddress("0.0.0.0:0"), kToken, picture::kConsoleFontDirectory,
                           {}, certificate_);
  EXPECT_EQ(reachable.Warning(), "");
}

TEST_F(LiveViewTls, ClientsThatDawdleHoldNoWorker) {
  const TlsFiles files = MakePair("served", 1);
  ServeLimits limits;
  // Two connections against nine dawdlers, three of each kind, so they would fill every place if
  // waiting took one.
  limits.connections = 2;
  limits.request.head_time = std::chrono::seconds(1);
  Start(files, limits);
  struct Dawdler {
    const char* what;
    std::string sent;  // after connecting (and the handshake, when `handshakes`)
    bool handshakes;
    const char* told;  // what it reads before the end
  };
  // The begun ClientHello is given its length, 6, because it holds a zero byte at which the bare
  // literal would end.
  const std::vector<Dawdler> dawdlers = {
      {"silent from the start", "", false, ""},
      {"a ClientHello begun", std::string("\x16\x03\x01\x02\x00\x01", 6), false, ""},
      {"a head begun after the handshake", "GET / HTTP/1.1\r\nHost: loc", true,
       "HTTP/1.1 408 Request Timeout"},
  };
  const auto begun = steady_clock::now();
  std::vector<int> sockets;
  std::vector<std::unique_ptr<TlsProbe>> probes;
  for (const Dawdler& dawdler : dawdlers) {
    for (int i = 0; i < 3; ++i) {  // more than the workers
      if (dawdler.handshakes) {
        probes.push_back(std::make_unique<TlsProbe>(server_->Port(), files.certificate));
        probes.back()->Send(dawdler.sent);
      } else {
        sockets.push_back(testing::ConnectToLoopback(server_->Port()));
        ::send(sockets.back(), dawdler.sent.data(), dawdler.sent.size(), MSG_NOSIGNAL);
      }
    }
  }
  TlsProbe prompt(server_->Port(), files.certificate);
  ASSERT_TRUE(prompt.Handshaken());
  EXPECT_EQ(StatusLine(prompt.Ask("/")), "HTTP/1.1 200 OK");
  // Less than the head time of 1 s, so the prompt client was served while the dawdlers were still
  // connected and not after they had been dropped.
  EXPECT_LT(steady_clock::now() - begun, std::chrono::milliseconds(900));
  // Each is let go once the head time has passed.
  for (const int fd : sockets) {
    char byte = 0;
    // Zero is an orderly end without a byte sent; a reset connection would give -1.
    EXPECT_EQ(::recv(fd, &byte, 1, 0), 0);
    ::close(fd);
  }
  // Only the third kind shakes hands, so every probe in the list belongs to it.
  for (const auto& probe : probes) EXPECT_EQ(StatusLine(probe->ReadToEnd()), dawdlers[2].told);
  // The waits have to run side by side: nine of 1 s shared between two workers would take about 5
  // s.
  EXPECT_LT(steady_clock::now() - begun, std::chrono::seconds(3));
}

TEST_F(LiveViewTls, ARenewedCertificateIsTakenByNewConnectionsAndABrokenOneIsNot) {
  const TlsFiles served = MakePair("served", 1);
  Start(served);
  TlsProbe open_before(server_->Port(), served.certificate);
  ASSERT_EQ(open_before.Serial(), 1);

  // A renewal signed as the test trusts: both files replaced.
  const TlsFiles renewed = MakePair("renewed", 2);
  // A copy, because Replace moves the renewed file away and the served path is overwritten again
  // further down.
  const std::filesystem::path trusted = directory_ / "trusted.crt";
  std::filesystem::copy_file(renewed.certificate, trusted);
  Replace(served, renewed);
  const auto deadline = steady_clock::now() + std::chrono::seconds(4);
  long serial = 1;
  // The change is noticed with some delay, so new connections are tried until one shows serial 2,
  // for 4 s at most.
  while (serial != 2 && steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    serial = TlsProbe(server_->Port(), trusted).Serial();
  }
  EXPECT_EQ(serial, 2);
  // The connection made before goes on with the certificate it began with.
  EXPECT_EQ(StatusLine(open_before.Ask("/")), "HTTP/1.1 200 OK");
  // Not even a check that falls between the two renames may be reported as a broken pair.
  EXPECT_TRUE(reports_.empty());

  // A certificate without its own key is not taken, and said so once however often it is seen.
  const TlsFiles mismatched{MakePair("other", 3).certificate, MakePair("stray", 4).key};
  Replace(served, mismatched);
  for (int i = 0; i < 3; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    // The files of pair 2 are no longer in place, so the server has to go on from what it has
    // loaded.
    EXPECT_EQ(TlsProbe(server_->Port(), trusted).Serial(), 2);
  }
  // Three connections spread over 1.8 s give just one report. ASSERT, since the lines below read
  // the first entry.
  ASSERT_EQ(reports_.size(), 1U);
  EXPECT_NE(reports_[0].find("the one before stays in use"), std::string::npos) << reports_[0];
  EXPECT_NE(reports_[0].find("not the key of the certificate"), std::string::npos) << reports_[0];
}

TEST_F(LiveViewTls, APairThatCannotBeUsedIsRefusedAtStartWithItsReason) {
  const TlsFiles good = MakePair("good", 1);
  const TlsFiles other = MakePair("other", 2);
  const auto locked = directory_ / "locked.key";
  ASSERT_EQ(std::system(("openssl genpkey -algorithm EC -pkeyopt ec_paramgen_curve:P-256 -aes256 "
                         "-pass pass:secret -out '" +
                         locked.string() + "' 2>/dev/null")
                            .c_str()),
            0);
  const auto missing = directory_ / "missing.pem";
  struct Case {
    TlsFiles files;
    std::string message;
  };
  // Each message names the option and the path at fault, so the user knows which file to mend. An
  // encrypted key gives the same message as a file without a key.
  const std::vector<Case> cases = {
      {{missing, good.key}, "--serve-cert " + missing.string() + ": No such file or directory"},
      {{good.certificate, missing},
       "--serve-key " + missing.string() + ": No such file or directory"},
      {{directory_.Path(), good.key},
       "--serve-cert " + directory_.Path().string() + ": not a regular file"},
      {{good.key, good.key}, "--serve-cert " + good.key.string() + ": no certificate in PEM form"},
      {{good.certificate, good.certificate},
       "--serve-key " + good.certificate.string() + ": no private key in PEM form"},
      {{good.certificate, locked},
       "--serve-key " + locked.string() + ": no private key in PEM form"},
      {{good.certificate, other.key},
       "--serve-key " + other.key.string() + ": not the key of the certificate in --serve-cert " +
           good.certificate.string()},
  };
  for (const Case& each : cases) {
    try {
      // No server is needed: the constructor itself refuses. Its callback stays empty, as the
      // reason travels in the exception.
      TlsCertificate refused(each.files, [](const std::string&) {});
      ADD_FAILURE() << each.message << ": taken";
    } catch (const ServeSetupError& error) {
      // Only the beginning is compared, so more detail may follow it.
      EXPECT_TRUE(std::string(error.what()).starts_with(each.message)) << error.what();
    }
  }
}

}  // namespace
}  // namespace veltrane::serve
