// SPDX-License-Identifier: MIT
// What the terminal shows instead of the screen while it is too small to hold it.
#pragma once

#include <string>
#include <vector>

namespace veltrane::frontend::terminal {

// "veltrane needs a terminal of at least 80 x 43; this one is 80 x 24 — please enlarge it"
std::string SizeNotice(int columns_needed, int rows_needed, int columns, int rows);

// The text in lines of at most `width` characters (UTF-8 counted by character), broken at
// blanks; a word longer than a line is cut.
std::vector<std::string> WrapText(const std::string& text, int width);

}  // namespace veltrane::frontend::terminal
