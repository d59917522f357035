// SPDX-License-Identifier: MIT
// Key scripts for driving the channel dialogs through a queued event source, and a look at a row.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/screen/screen_text.h"
#include "platform/ui/queued_events.h"

namespace veltrane::channels::testing {

using ui::testing::Event;

inline std::vector<Event> Tabs(int count) {
  return std::vector<Event>(static_cast<std::size_t>(count), ui::testing::kTab);
}

// Empties the focused field (its text ends at the cursor) and types `text`.
inline std::vector<Event> Replace(std::string_view text) {
  std::vector<Event> keys(45, ui::testing::kBackspace);
  for (const char c : text) keys.push_back(Event::Char(static_cast<std::uint8_t>(c)));
  return keys;
}

// Picks entry `position` (1-based) of a list chooser.
inline std::vector<Event> Pick(int position) {
  std::vector<Event> keys(static_cast<std::size_t>(position - 1), ui::testing::kDown);
  keys.push_back(ui::testing::kEnter);
  return keys;
}

// Several scripts one after the other.
inline std::vector<Event> Then(std::initializer_list<std::vector<Event>> parts) {
  std::vector<Event> keys;
  for (const auto& part : parts) keys.insert(keys.end(), part.begin(), part.end());
  return keys;
}

// Screen row `row` as UTF-8, trailing blanks dropped.
inline std::string RowShown(const screen::Screen& screen, int row) {
  std::string text = screen::RowUtf8(screen, row);
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

}  // namespace veltrane::channels::testing
