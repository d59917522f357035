// SPDX-License-Identifier: MIT
// Who may reach the live view: the address it listens on and the secret a client must show when
// that address is reachable from other machines.
#pragma once

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace veltrane::serve {

// A refused address or token file, with a message for the operator.
class ServeSetupError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct ServeAddress {
  std::string host;  // a numeric IPv4 or IPv6 address
  int port = 0;      // 0: the system picks a free one
  bool loopback = false;
};

// "127.0.0.1:8080", "[::1]:8080", "localhost:8080", "0.0.0.0:8080", or a bare port "8080" (which
// means the loopback address). Host names other than localhost are refused: the view listens on an
// address the operator names, not on whatever a name resolves to.
ServeAddress ParseServeAddress(std::string_view text);

// Raises ServeSetupError for an address other machines can reach without a token.
void RequireTokenWhereReachable(const ServeAddress& address, bool token);

// The shortest secret accepted, in bits.
inline constexpr int kMinimumTokenBits = 128;

// Reads the secret from its file: one line of URL-safe characters (letters, digits, - . _ ~),
// at least 128 bits of it (32 hexadecimal digits, or 22 characters of another alphabet). The file
// must be a regular file that only its owner can read.
std::string LoadAccessToken(const std::filesystem::path& path);

// Whether a request's Host header names this machine's loopback: localhost (in any letter case) or
// a loopback address, with any port or none. A page elsewhere that reaches the loopback view
// through a name of its own (DNS rebinding) names another host.
bool HostNamesLoopback(std::string_view host);

// The credentials of an Authorization header of the Bearer scheme (its name in any letter case);
// nothing for another scheme.
std::optional<std::string_view> BearerCredentials(std::string_view authorization);

// Compares in time that depends on the lengths alone, not on where the texts differ.
bool TokensEqual(std::string_view expected, std::string_view given);

}  // namespace veltrane::serve
