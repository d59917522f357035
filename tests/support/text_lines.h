// SPDX-License-Identifier: MIT
// The nth line (1-based) of a multi-line text such as a screen dump or a terminal capture.
#pragma once

#include <string>

namespace veltrane::testing {

inline std::string LineOf(const std::string& text, int number) {
  std::size_t start = 0;
  for (int line = 1; line < number && start != std::string::npos; ++line) {
    start = text.find('\n', start);
    if (start != std::string::npos) ++start;
  }
  if (start == std::string::npos || start >= text.size()) return {};
  return text.substr(start, text.find('\n', start) - start);
}

}  // namespace veltrane::testing
