// SPDX-License-Identifier: MIT
// What RFC 9112 asks a server to refuse in a request's head that the HTTP library lets pass: it
// takes the first of two Host lines, a value as far as a NUL, any Content-Length, and reads a
// GET's body as the next request. Each of these is answered 400 and ends the connection.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace veltrane::serve {

// Why a whole head (request line to blank line) is malformed, for the 400's text; nothing when
// it is sound. Refused: a header line without a name or with blanks before its colon, a folded
// line, a value holding NUL or another control character, an HTTP/1.1 request without exactly
// one Host, a Content-Length that is not one decimal number of at most 18 digits (or several that
// differ), Content-Length beside Transfer-Encoding, and a GET or HEAD that carries a body.
std::optional<std::string_view> RequestHeadFault(std::string_view head);

// Whether what a connection has received holds a whole head (up to its blank line), or as many
// bytes as a head may have (`most`), so that reading it on takes no waiting.
bool HeadReceived(std::string_view received, std::size_t most);

}  // namespace veltrane::serve
