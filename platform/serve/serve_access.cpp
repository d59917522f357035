// SPDX-License-Identifier: MIT
#include "platform/serve/serve_access.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstring>

namespace veltrane::serve {

namespace {

// Decides who gets in, in two stages. At setup, option text becomes a ServeAddress and a token
// file becomes the secret, and whatever is unfit raises ServeSetupError with a message naming the
// option. For a request, HostNamesLoopback, BearerCredentials and TokensEqual answer through their
// return values instead. ParseServeAddress has to come before RequireTokenWhereReachable, which
// relies on the loopback flag it sets. No name is ever resolved: addresses are read as numbers,
// and localhost is matched as text.
constexpr std::size_t kTokenFileLimit = 4096;

int ParsePort(std::string_view text, std::string_view whole) {
  int port = -1;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), port);
  // from_chars stops at the first character that is no digit, so "80a" is caught by the end check.
  // It also accepts a minus sign, hence the test for a negative port.
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || port < 0 ||
      port > 65535) {
    throw ServeSetupError("--serve " + std::string(whole) + ": the port must be 0 to 65535");
  }
  return port;
}

bool IsLoopback(const std::string& host) {
  in_addr v4{};
  if (inet_pton(AF_INET, host.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
  in6_addr v6{};
  return inet_pton(AF_INET6, host.c_str(), &v6) == 1 && IN6_IS_ADDR_LOOPBACK(&v6);
}

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

bool IsNumericAddress(const std::string& host) {
  // Sized for an IPv6 address, the larger of the two forms inet_pton may write.
  std::array<unsigned char, sizeof(in6_addr)> buffer{};
  return inet_pton(AF_INET, host.c_str(), buffer.data()) == 1 ||
         inet_pton(AF_INET6, host.c_str(), buffer.data()) == 1;
}

bool IsUrlSafe(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '_' || c == '~';
}

// An upper bound from length and alphabet, not a measure of randomness. 32 hexadecimal digits give
// 128 and 22 other characters 132, while 21 give 126 and fall short. A single character outside
// the hexadecimal digits moves the whole token to 6 bits each.
int TokenBits(std::string_view token) {
  const bool hex = std::all_of(token.begin(), token.end(), [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
  });
  // Hexadecimal digits carry 4 bits each; any other URL-safe alphabet at most 6 (base64url).
  return static_cast<int>(token.size()) * (hex ? 4 : 6);
}

std::string ReadSmallFile(const std::filesystem::path& path) {
  const std::string name = path.string();
  // Without O_NONBLOCK, opening a FIFO would hang until somebody writes to it; O_NOCTTY keeps a
  // terminal from becoming the controlling one.
  const int fd = open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) throw ServeSetupError("--serve-token " + name + ": " + std::strerror(errno));
  struct stat info {};
  std::string content;
  // Asked of the open descriptor, not the path, so the file checked is the file read even if the
  // path is replaced meanwhile.
  const bool ok = fstat(fd, &info) == 0;
  std::string problem;
  if (!ok || !S_ISREG(info.st_mode)) {
    problem = "not a regular file";
  } else if ((info.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
    problem = "others can read it (chmod 600 " + name + ")";
  } else if (info.st_size > static_cast<off_t>(kTokenFileLimit)) {
    problem = "larger than a token file can be";
  } else {
    content.resize(kTokenFileLimit);
    const ssize_t got = read(fd, content.data(), content.size());
    // The error text is taken here because close() below may change errno.
    if (got < 0) problem = std::strerror(errno);
    content.resize(got < 0 ? 0 : static_cast<std::size_t>(got));
  }
  close(fd);
  if (!problem.empty()) throw ServeSetupError("--serve-token " + name + ": " + problem);
  return content;
}

}  // namespace

ServeAddress ParseServeAddress(std::string_view text) {
  ServeAddress address;
  // The last colon, so that "[::1]:8080" splits at 5 into "[::1]" and "8080"; the brackets are
  // then dropped to leave "::1".
  const std::size_t colon = text.rfind(':');
  if (colon == std::string_view::npos) {
    address.host = "127.0.0.1";
    address.port = ParsePort(text, text);
  } else {
    std::string_view host = text.substr(0, colon);
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']') {
      host = host.substr(1, host.size() - 2);
    }
    address.host = host == "localhost" ? "127.0.0.1" : std::string(host);
    address.port = ParsePort(text.substr(colon + 1), text);
  }
  // An empty host, as in ":8080", is refused here too.
  if (!IsNumericAddress(address.host)) {
    throw ServeSetupError("--serve " + std::string(text) +
                          ": give a numeric address (127.0.0.1, [::1], 0.0.0.0 ...) or localhost");
  }
  address.loopback = IsLoopback(address.host);
  return address;
}

void RequireTokenWhereReachable(const ServeAddress& address, bool token) {
  if (!address.loopback && !token) {
    throw ServeSetupError("--serve " + address.host +
                          ": an address other machines can reach needs --serve-token FILE");
  }
}

std::string LoadAccessToken(const std::filesystem::path& path) {
  std::string token = ReadSmallFile(path);
  while (!token.empty() && (token.back() == '\n' || token.back() == '\r')) token.pop_back();
  const std::string name = path.string();
  // Only line ends at the end of the file were dropped, so a second line fails here on the newline
  // between. An empty token passes this test and is refused by the next as 0 bits.
  if (!std::all_of(token.begin(), token.end(), IsUrlSafe)) {
    throw ServeSetupError("--serve-token " + name +
                          ": the token must be one line of letters, digits, - . _ ~");
  }
  if (TokenBits(token) < kMinimumTokenBits) {
    throw ServeSetupError("--serve-token " + name +
                          ": the token is too short (at least 128 bits: openssl rand -hex 32)");
  }
  return token;
}

bool HostNamesLoopback(std::string_view host) {
  std::string_view name = host;
  std::string_view port;
  if (host.starts_with('[')) {
    const std::size_t close = host.find(']');
    if (close == std::string_view::npos) return false;
    // For "[::1]:80" the bracket closes at 4, giving the name "::1" and the rest ":80".
    name = host.substr(1, close - 1);
    const std::string_view rest = host.substr(close + 1);
    if (!rest.empty() && !rest.starts_with(':')) return false;
    port = rest.empty() ? rest : rest.substr(1);
  } else if (const std::size_t colon = host.find(':'); colon != std::string_view::npos) {
    name = host.substr(0, colon);
    port = host.substr(colon + 1);
  }
  // An empty port passes, so "localhost:" is accepted like "localhost".
  if (!std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return false;
  }
  const std::string text(name);
  return EqualIgnoringCase(text, "localhost") || IsLoopback(text);
}

std::optional<std::string_view> BearerCredentials(std::string_view authorization) {
  constexpr std::string_view kScheme = "bearer";
  // The length test comes first: it makes the index of the character after the scheme valid, and
  // refuses a bare "Bearer".
  if (authorization.size() <= kScheme.size() ||
      !EqualIgnoringCase(authorization.substr(0, kScheme.size()), kScheme) ||
      authorization[kScheme.size()] != ' ') {
    return std::nullopt;
  }
  std::string_view credentials = authorization.substr(kScheme.size());
  while (credentials.starts_with(' ')) credentials.remove_prefix(1);
  // "Bearer " gives empty credentials rather than nothing. The view points into the caller's
  // header text.
  return credentials;
}

// Two empty texts are equal, so the expected token must not be empty; LoadAccessToken does not
// return an empty one.
bool TokensEqual(std::string_view expected, std::string_view given) {
  // Every byte of the expected token is looked at whatever the given one holds.
  unsigned difference = expected.size() == given.size() ? 0U : 1U;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const char other = i < given.size() ? given[i] : '\0';
    // Differences are gathered with no early exit, so the time taken does not tell how many
    // leading bytes were right.
    difference |= static_cast<unsigned char>(expected[i]) ^ static_cast<unsigned char>(other);
  }
  return difference == 0;
}

}  // namespace veltrane::serve
