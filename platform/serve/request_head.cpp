// SPDX-License-Identifier: MIT
#include "platform/serve/request_head.h"

#include <algorithm>
#include <cctype>

namespace veltrane::serve {

namespace {

// Judges a request's head without changing or copying it, giving back the text of the first fault
// met, or nothing. RequestHeadFault walks the header lines once and returns at once on a badly
// formed line. What only the whole head can settle (Hosts, lengths, transfer codings) Note gathers
// into a Lengths, which is judged after the walk, so a line's own fault is reported before a fault
// of the whole. HeadReceived works on raw bytes and parses nothing.
constexpr std::size_t kContentLengthDigits = 18;  // fits in 64 bits, far past any bound

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

// A blank is no token character, so "Host : a" fails on its name, which runs up to the colon.
bool IsTokenChar(char c) {
  const auto u = static_cast<unsigned char>(c);
  return std::isalnum(u) != 0 ||
         std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

// A field value may hold visible characters, blanks, tabs and bytes past ASCII, nothing else.
bool IsSoundValue(std::string_view value) {
  return std::none_of(value.begin(), value.end(), [](char c) {
    // Unsigned, since bytes past ASCII may be negative as plain char and would pass for control
    // characters below 0x20.
    const auto u = static_cast<unsigned char>(c);
    return (u < 0x20 && c != '\t') || u == 0x7f;
  });
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

struct Lengths {
  int hosts = 0;
  bool transfer_encoding = false;
  // A view into the head being read, so it must not outlive it.
  std::optional<std::string_view> content_length;
  bool conflicting_length = false;
  bool bad_length = false;
};

void Note(Lengths& seen, std::string_view name, std::string_view value) {
  if (EqualIgnoringCase(name, "host")) {
    ++seen.hosts;
  } else if (EqualIgnoringCase(name, "transfer-encoding")) {
    seen.transfer_encoding = true;
  } else if (EqualIgnoringCase(name, "content-length")) {
    const bool digits =
        !value.empty() && value.size() <= kContentLengthDigits &&
        std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!digits) seen.bad_length = true;
    // Compared as text with the value just before: "5" twice agrees, "5" and "05" differ. The flag
    // is never reset, so one differing pair among several is enough.
    if (seen.content_length && *seen.content_length != value) seen.conflicting_length = true;
    seen.content_length = value;
  }
}

}  // namespace

std::optional<std::string_view> RequestHeadFault(std::string_view head) {
  const std::size_t line_end = head.find('\n');
  if (line_end == std::string_view::npos) return std::nullopt;  // short: the library says so
  std::string_view request_line = head.substr(0, line_end);
  if (request_line.ends_with('\r')) request_line.remove_suffix(1);
  const std::string_view method = request_line.substr(0, request_line.find(' '));
  const bool http11 = request_line.ends_with(" HTTP/1.1");
  Lengths seen;
  // For "GET / HTTP/1.1\r\nHost: a\r\n\r\n" the walk starts at 16, goes on to 25 and stops there
  // at the blank line.
  for (std::size_t at = line_end + 1; at < head.size();) {
    std::size_t end = head.find('\n', at);
    if (end == std::string_view::npos) end = head.size();
    std::string_view line = head.substr(at, end - at);
    at = end + 1;
    if (line.ends_with('\r')) line.remove_suffix(1);
    // What follows the blank line is body and is not looked at. The test also makes front() below
    // valid.
    if (line.empty()) break;
    if (line.front() == ' ' || line.front() == '\t') return "A header line is folded.";
    const std::size_t colon = line.find(':');
    const std::string_view name = line.substr(0, colon);
    if (colon == std::string_view::npos || name.empty() ||
        !std::all_of(name.begin(), name.end(), IsTokenChar)) {
      return "A header line has no sound name.";
    }
    // The colon is known to exist here; npos + 1 would wrap to 0 and take the whole line as value.
    const std::string_view value = Trimmed(line.substr(colon + 1));
    if (!IsSoundValue(value)) return "A header's value holds a control character.";
    Note(seen, name, value);
  }
  // Two Hosts are refused in any version, none only in HTTP/1.1.
  if (seen.hosts > 1 || (http11 && seen.hosts == 0)) {
    return "The request must name exactly one Host.";
  }
  if (seen.bad_length) return "The Content-Length is not a sound number.";
  if (seen.conflicting_length) return "The request has Content-Lengths that differ.";
  if (seen.transfer_encoding && seen.content_length) {
    return "The request has both a Content-Length and a Transfer-Encoding.";
  }
  // A Content-Length of "0" or "000" announces no body; a Transfer-Encoding counts as one whatever
  // its value.
  const bool body = seen.transfer_encoding ||
                    (seen.content_length &&
                     seen.content_length->find_first_not_of('0') != std::string_view::npos);
  if (body && (method == "GET" || method == "HEAD")) return "A GET or HEAD carries no body.";
  return std::nullopt;
}

// True at `most` bytes even without a blank line, so true alone does not mean that the head is
// complete.
bool HeadReceived(std::string_view received, std::size_t most) {
  return received.size() >= most || received.find("\r\n\r\n") != std::string_view::npos ||
         received.find("\n\n") != std::string_view::npos;
}

}  // namespace veltrane::serve
