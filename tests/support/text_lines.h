// SPDX-License-Identifier: MIT
// The lines of a multi-line text such as a screen dump, a terminal capture or a CSV.
#pragma once

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace veltrane::testing {

// The nth line (1-based).
inline std::string LineOf(const std::string& text, int number) {
  std::size_t start = 0;
  for (int line = 1; line < number && start != std::string::npos; ++line) {
    start = text.find('\n', start);
    if (start != std::string::npos) ++start;
  }
  if (start == std::string::npos || start >= text.size()) return {};
  return text.substr(start, text.find('\n', start) - start);
}

// Every line.
inline std::vector<std::string> LinesOf(const std::string& text) {
  std::stringstream lines(text);
  std::vector<std::string> all;
  for (std::string line; std::getline(lines, line);) all.push_back(line);
  return all;
}

// The message of the alert box on a screen or a capture, as one line: what stands between the
// box's vertical bars, row by row, each run of blanks as one.
inline std::string AlertMessage(const std::string& screen) {
  constexpr std::string_view kBar = "\u2502";
  std::string message;
  for (const std::string& line : LinesOf(screen)) {
    const std::size_t first = line.find(kBar);
    const std::size_t last = line.rfind(kBar);
    if (first == std::string::npos || first == last) continue;
    for (std::size_t i = first + kBar.size(); i < last; ++i) {
      if (line[i] != ' ' || (!message.empty() && message.back() != ' ')) message += line[i];
    }
    if (!message.empty() && message.back() != ' ') message += ' ';
  }
  return message;
}

// The fields of a CSV's last row, split at every comma (the rows it is used on quote nothing).
inline std::vector<std::string> LastCsvRow(const std::string& csv) {
  const std::string body = csv.substr(0, csv.find_last_not_of("\r\n") + 1);
  std::stringstream row(body.substr(body.rfind('\n') + 1));
  std::vector<std::string> fields;
  for (std::string field; std::getline(row, field, ',');) fields.push_back(field);
  return fields;
}

}  // namespace veltrane::testing
