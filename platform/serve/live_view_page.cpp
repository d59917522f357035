// SPDX-License-Identifier: MIT
#include "platform/serve/live_view_page.h"

#include <openssl/evp.h>
#include <openssl/sha.h>

#include <array>

namespace veltrane::serve {

// Hands out the page's built-in text and builds its security policy from that same text. The
// inline style and script are cut out and hashed on each policy call, so the hashes follow every
// edit of the page.
std::string_view LiveViewPageText();  // the generated file

namespace {

// The text between the first <tag> and its </tag>.
std::string_view ElementText(std::string_view page, std::string_view tag) {
  // Matches the bare tag only: an element written with attributes is not found and yields an empty
  // text.
  const std::string open = "<" + std::string(tag) + ">";
  const std::string close = "</" + std::string(tag) + ">";
  const std::size_t start = page.find(open);
  const std::size_t end = page.find(close);
  if (start == std::string_view::npos || end == std::string_view::npos) return {};
  return page.substr(start + open.size(), end - start - open.size());
}

std::string Sha256Source(std::string_view text) {
  std::array<unsigned char, SHA256_DIGEST_LENGTH> digest{};
  SHA256(reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest.data());
  // Base64 turns 32 digest bytes into 4 * (34 / 3) = 44 characters; the extra byte holds the
  // terminating NUL that the string built below relies on.
  std::array<unsigned char, 4 * ((SHA256_DIGEST_LENGTH + 2) / 3) + 1> base64{};
  EVP_EncodeBlock(base64.data(), digest.data(), static_cast<int>(digest.size()));
  return "'sha256-" + std::string(reinterpret_cast<const char*>(base64.data())) + "'";
}

}  // namespace

std::string_view LiveViewPage() { return LiveViewPageText(); }

std::string LiveViewSecurityPolicy() {
  const std::string_view page = LiveViewPage();
  return "default-src 'none'; style-src " + Sha256Source(ElementText(page, "style")) +
         "; script-src " + Sha256Source(ElementText(page, "script")) +
         "; img-src 'self'; connect-src 'self'; base-uri 'none'; form-action 'none'; "
         "frame-ancestors 'none'";
}

}  // namespace veltrane::serve
