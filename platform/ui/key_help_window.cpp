// SPDX-License-Identifier: MIT
#include "platform/ui/key_help_window.h"

#include <algorithm>

#include "platform/text/code_page_437.h"

namespace veltrane::ui {

namespace {

// Builds a list of help lines, sizes a centred window to it and prints the lines while
// constructing. HelpLines supplies both the line count for HelpArea and the text, and Cp437Text
// converts each line just before it is drawn. There is no scrolling, so lines beyond the window's
// height are left out.
constexpr int kLeft = 4;
constexpr int kRight = 77;
constexpr std::size_t kKeyWidth = 22;

std::vector<std::string> HelpLines(KeyPlace place, const std::vector<std::string>& started_with) {
  const PlaceKeys& keys = KeysOf(place);
  std::vector<std::string> lines{"Keys in " + std::string(keys.name) + ":"};
  for (const KeyLine& line : keys.keys) lines.push_back("  " + KeyLineText(line, kKeyWidth));
  lines.emplace_back("Everywhere:");
  for (const KeyLine& line : KeysEverywhere()) lines.push_back("  " + KeyLineText(line, kKeyWidth));
  lines.emplace_back("");
  lines.insert(lines.end(), started_with.begin(), started_with.end());
  lines.emplace_back("Escape closes this window; nothing else changes.");
  return lines;
}

// UTF-8 as the screen's code page 437 bytes.
std::string Cp437Text(const std::string& utf8) {
  const auto points = text::CodePointsOfUtf8(utf8);
  if (!points) return std::string(utf8.size(), '?');
  std::string text;
  for (const char32_t point : *points) {
    const auto byte = text::Cp437Of(point);
    text += byte ? static_cast<char>(*byte) : '?';
  }
  return text;
}

// Four rows of the screen stay free, and the top never rises above row 2. On 25 rows, 10 lines
// give rows 7 to 16, while 30 lines are held to 21 and give rows 2 to 22.
Rect HelpArea(const screen::Screen& screen, int lines) {
  const int height = std::min(lines, screen.Rows() - 4);
  const int top = std::max(2, (screen.Rows() - height) / 2);
  return {top, kLeft, top + height - 1, kRight};
}

}  // namespace

KeyHelpWindow::KeyHelpWindow(screen::Screen& screen, KeyPlace place,
                             const std::vector<std::string>& started_with, ColourScheme scheme)
    : window_(screen, HelpArea(screen, static_cast<int>(HelpLines(place, started_with).size())),
              OwnWindowColours(scheme), ColourOf(Role::Shadow, scheme)) {
  // Built a second time because window_ needed the line count before this body could run.
  const std::vector<std::string> lines = HelpLines(place, started_with);
  const int rows = window_.Interior().Height();
  for (int row = 1; row <= rows && row <= static_cast<int>(lines.size()); ++row) {
    window_.Text(row, 2, Cp437Text(lines[static_cast<std::size_t>(row - 1)]), PrintMode::Clip);
  }
}

}  // namespace veltrane::ui
