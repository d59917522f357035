// SPDX-License-Identifier: MIT
// Keyboard line input at the text cursor, as the runtime's INPUT gave it: the prompt and "? ", a
// line typed with Backspace and ended by Enter, and "Redo from start" on the next line (then the
// prompt again) for a reply that does not fit what is asked. An empty reply gives 0 or "".
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/screen/screen.h"
#include "platform/ui/event_source.h"

namespace veltrane::ui {

// The longest reply a line holds.
inline constexpr std::size_t kLineLength = 255;

class LineInput {
 public:
  LineInput(screen::Screen& screen, EventSource& events);

  // One number (the text-to-number conversion of typed entries, the whole item read as a number;
  // a value beyond the single range does not fit).
  float InputNumber(std::string_view prompt);
  // One text item: the reply without its surrounding blanks, or the text between double quotes.
  // A comma outside quotes starts a second item, so such a reply does not fit.
  std::string InputText(std::string_view prompt);
  // `count` integers separated by commas, each rounded to the nearest integer (halves to even) and
  // refused outside -32768..32767. Missing items, extra items and text do not fit.
  std::vector<std::int16_t> InputIntegers(std::string_view prompt, int count);

 private:
  template <typename Parse>
  auto Ask(std::string_view prompt, Parse parse);
  std::string ReadLine();
  void EraseLastCharacter();

  screen::Screen& screen_;
  EventSource& events_;
};

}  // namespace veltrane::ui
