// SPDX-License-Identifier: MIT
#include "platform/serve/tls_certificate.h"

#include <fcntl.h>
#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/serve/serve_access.h"

namespace veltrane::serve {

namespace {

constexpr std::size_t kPemFileLimit = std::size_t{1} << 20;  // a long chain is a few kB
constexpr auto kLookInterval = std::chrono::seconds(1);

// A key kept in memory no longer than it is read.
class PemText {
 public:
  PemText(const std::string& option, const std::filesystem::path& path) {
    const std::string name = option + " " + path.string();
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) throw ServeSetupError(name + ": " + std::strerror(errno));
    struct stat info {};
    std::string problem;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
      problem = "not a regular file";
    } else if (info.st_size > static_cast<off_t>(kPemFileLimit)) {
      problem = "larger than a certificate or key file can be";
    } else {
      text_.resize(static_cast<std::size_t>(info.st_size));
      std::size_t got = 0;
      while (problem.empty() && got < text_.size()) {
        const ssize_t part = read(fd, text_.data() + got, text_.size() - got);
        if (part < 0 && errno == EINTR) continue;
        if (part < 0) problem = std::strerror(errno);
        if (part <= 0) break;
        got += static_cast<std::size_t>(part);
      }
      text_.resize(got);
    }
    close(fd);
    if (!problem.empty()) throw ServeSetupError(name + ": " + problem);
  }
  ~PemText() { OPENSSL_cleanse(text_.data(), text_.size()); }
  PemText(const PemText&) = delete;
  PemText& operator=(const PemText&) = delete;

  // A memory BIO over the text, freed with it.
  std::unique_ptr<BIO, decltype(&BIO_free)> Bio() const {
    return {BIO_new_mem_buf(text_.data(), static_cast<int>(text_.size())), BIO_free};
  }

 private:
  std::string text_;
};

// A key with a passphrase is refused rather than asked for on the operator's terminal.
int NoPassphrase(char*, int, int, void*) { return 0; }

void UseCertificates(SSL_CTX* context, const TlsFiles& files) {
  const PemText text("--serve-cert", files.certificate);
  const auto bio = text.Bio();
  X509* leaf = PEM_read_bio_X509_AUX(bio.get(), nullptr, NoPassphrase, nullptr);
  const bool used = leaf != nullptr && SSL_CTX_use_certificate(context, leaf) == 1;
  X509_free(leaf);
  if (!used) {
    throw ServeSetupError("--serve-cert " + files.certificate.string() +
                          ": no certificate in PEM form");
  }
  // The chain after it, if any: the certificates a client needs to reach its trusted one.
  while (X509* link = PEM_read_bio_X509(bio.get(), nullptr, NoPassphrase, nullptr)) {
    if (SSL_CTX_add0_chain_cert(context, link) != 1) X509_free(link);
  }
}

void UseKey(SSL_CTX* context, const TlsFiles& files) {
  const std::string name = "--serve-key " + files.key.string();
  const PemText text("--serve-key", files.key);
  EVP_PKEY* key = PEM_read_bio_PrivateKey(text.Bio().get(), nullptr, NoPassphrase, nullptr);
  if (key == nullptr) {
    throw ServeSetupError(name +
                          ": no private key in PEM form (one with a passphrase is not read)");
  }
  const bool used = SSL_CTX_use_PrivateKey(context, key) == 1 && SSL_CTX_check_private_key(context);
  EVP_PKEY_free(key);
  if (!used) {
    throw ServeSetupError(name + ": not the key of the certificate in --serve-cert " +
                          files.certificate.string());
  }
}

std::shared_ptr<SSL_CTX> Load(const TlsFiles& files) {
  std::shared_ptr<SSL_CTX> context(SSL_CTX_new(TLS_server_method()), SSL_CTX_free);
  if (!context) throw ServeSetupError("--serve-cert: OpenSSL cannot make a TLS context");
  try {
    UseCertificates(context.get(), files);
    UseKey(context.get(), files);
  } catch (const ServeSetupError&) {
    ERR_clear_error();
    throw;
  }
  ERR_clear_error();  // the end of the chain reads as an error
  SSL_CTX_set_min_proto_version(context.get(), TLS1_2_VERSION);
  // A client that ends without close_notify ends its stream as any other (every answer carries
  // its length); no renegotiation to be made to do; writes are taken record by record; a parked
  // connection holds no buffers.
  SSL_CTX_set_options(context.get(), SSL_OP_IGNORE_UNEXPECTED_EOF | SSL_OP_NO_RENEGOTIATION);
  SSL_CTX_set_mode(context.get(), SSL_MODE_ENABLE_PARTIAL_WRITE |
                                      SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER |
                                      SSL_MODE_RELEASE_BUFFERS);
  return context;
}

long long Nanoseconds(const timespec& time) {
  return static_cast<long long>(time.tv_sec) * 1000000000LL + time.tv_nsec;
}

}  // namespace

TlsCertificate::TlsCertificate(TlsFiles files, Report report)
    : files_(std::move(files)), report_(std::move(report)) {
  loaded_ = Look();
  context_ = Load(files_);
  looked_ = std::chrono::steady_clock::now();
}

TlsCertificate::Stamps TlsCertificate::Look() const {
  const auto stamp = [](const std::filesystem::path& path) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) return Stamp{};
    return Stamp{info.st_dev, info.st_ino, info.st_size, Nanoseconds(info.st_mtim),
                 Nanoseconds(info.st_ctim)};
  };
  return {stamp(files_.certificate), stamp(files_.key)};
}

std::shared_ptr<SSL_CTX> TlsCertificate::Current() {
  std::lock_guard lock(mutex_);
  const auto now = std::chrono::steady_clock::now();
  if (now - looked_ < kLookInterval) return context_;
  looked_ = now;
  const Stamps stamps = Look();
  if (stamps == loaded_ || stamps == reported_) return context_;
  try {
    context_ = Load(files_);
    loaded_ = stamps;
  } catch (const ServeSetupError& error) {
    // Half renewed (the certificate written, not yet its key) reads so too, until the key comes.
    reported_ = stamps;
    report_(
        std::string("the live view's certificate is not renewed, the one before stays in use: ") +
        error.what());
  }
  return context_;
}

}  // namespace veltrane::serve
