// SPDX-License-Identifier: MIT
#include "platform/frontend/notice_line.h"

#include <utility>

namespace veltrane::frontend {

namespace {

// Merges a standing status and a passing notice into one line of text. Each change of either goes
// through Compose, which rebuilds the line and moves the version on if the text differs, so a
// reader can compare versions instead of strings.
constexpr std::string_view kBetween = "  ";

}  // namespace

std::string StatusWithKeptPart(std::string_view kept, std::string_view rest) {
  return std::string(kept) + kKeptPartEnd + std::string(rest);
}

std::string ShownStatus(std::string_view status) {
  const std::size_t end = status.find(kKeptPartEnd);
  if (end == std::string_view::npos) return std::string(status);
  // Only the first mark is taken out; a later tab stays in the text.
  return std::string(status.substr(0, end)) + std::string(status.substr(end + 1));
}

void NoticeLine::Compose() {
  std::string text;
  if (notice_.empty()) {
    text = ShownStatus(status_);
  } else {
    const std::size_t end = status_.find(kKeptPartEnd);
    // With status "REC 5\tF1 help" and notice "saved" this gives "REC 5  saved"; without a mark
    // the notice hides the whole status.
    text = end == std::string::npos ? notice_
                                    : status_.substr(0, end) + std::string(kBetween) + notice_;
  }
  if (text == text_) return;
  text_ = std::move(text);
  ++version_;
}

void NoticeLine::Notice(std::string text) {
  notice_ = std::move(text);
  Compose();
  // A notice that changes the line moves the version by two, so compare versions for inequality.
  ++version_;  // the same notice again is news again
}

void NoticeLine::Status(std::string text) {
  if (text == status_) return;
  status_ = std::move(text);
  Compose();
}

void NoticeLine::Dismiss() {
  if (notice_.empty()) return;
  notice_.clear();
  Compose();
}

std::string TitleText(const std::string& text) {
  constexpr std::string_view kProgram = "veltrane";
  std::string shown = text.empty()                   ? std::string(kProgram)
                      : text.rfind(kProgram, 0) == 0 ? text
                                                     : std::string(kProgram) + ": " + text;
  for (char& c : shown) {
    // Unsigned, because where char is signed the bytes of a UTF-8 character are negative and would
    // pass for control characters.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) c = ' ';
  }
  return shown;
}

}  // namespace veltrane::frontend
