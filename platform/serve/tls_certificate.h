// SPDX-License-Identifier: MIT
// The live view's certificate and private key (PEM files) as the TLS context new connections
// begin with. The files are looked at again as connections arrive, at most once a second: when
// either has changed (a lab renews its certificates), the pair is loaded anew for the connections
// that follow. A new pair that cannot be used leaves the one before in use and is reported once;
// connections already open keep the context they began with.
#pragma once

#include <openssl/types.h>
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace veltrane::serve {

struct TlsFiles {
  std::filesystem::path certificate;  // the server's certificate, then its chain
  std::filesystem::path key;          // its private key, without a passphrase
};

class TlsCertificate {
 public:
  using Report = std::function<void(const std::string& text)>;

  // Raises ServeSetupError, naming the option and the file, when the pair cannot be used.
  // `report` is told, once each, of a changed pair that is not taken.
  TlsCertificate(TlsFiles files, Report report);

  // The context for a new connection (OpenSSL keeps it alive while a session holds it).
  std::shared_ptr<SSL_CTX> Current();

 private:
  // What tells a file's content changed, without reading it.
  struct Stamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    long long modified_ns = 0;
    long long changed_ns = 0;
    bool operator==(const Stamp&) const = default;
  };
  struct Stamps {
    Stamp certificate;
    Stamp key;
    bool operator==(const Stamps&) const = default;
  };
  Stamps Look() const;

  TlsFiles files_;
  Report report_;
  std::mutex mutex_;
  std::shared_ptr<SSL_CTX> context_;
  Stamps loaded_;    // the files as they were when the context in use was loaded
  Stamps reported_;  // the last pair reported unusable
  std::chrono::steady_clock::time_point looked_{};
};

}  // namespace veltrane::serve
