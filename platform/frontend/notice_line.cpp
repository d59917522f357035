// SPDX-License-Identifier: MIT
#include "platform/frontend/notice_line.h"

#include <string_view>
#include <utility>

namespace veltrane::frontend {

void NoticeLine::Notice(std::string text) {
  notice_ = std::move(text);
  ++version_;
}

void NoticeLine::Status(std::string text) {
  if (text == status_) return;
  status_ = std::move(text);
  if (notice_.empty()) ++version_;
}

void NoticeLine::Dismiss() {
  if (notice_.empty()) return;
  notice_.clear();
  ++version_;
}

std::string TitleText(const std::string& text) {
  constexpr std::string_view kProgram = "veltrane";
  std::string shown = text.empty()                   ? std::string(kProgram)
                      : text.rfind(kProgram, 0) == 0 ? text
                                                     : std::string(kProgram) + ": " + text;
  for (char& c : shown) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) c = ' ';
  }
  return shown;
}

}  // namespace veltrane::frontend
