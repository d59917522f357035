// SPDX-License-Identifier: MIT
// Golden screens: the text dump of a 25-row screen written as its non-blank rows only.
#pragma once

#include <string>
#include <vector>

namespace veltrane::ui::testing {

// ScreenText of a screen whose rows from `first_row` on read `lines` (trailing blanks dropped)
// and whose other rows are blank.
inline std::string ScreenRows(int first_row, const std::vector<std::string>& lines, int rows = 25) {
  std::string text(static_cast<std::size_t>(first_row - 1), '\n');
  for (const std::string& line : lines) text += line + "\n";
  text.append(static_cast<std::size_t>(rows - first_row + 1) - lines.size(), '\n');
  return text;
}

}  // namespace veltrane::ui::testing
