// SPDX-License-Identifier: MIT
// Reading a reply line and splitting it into the items the prompt asked for.
#include "platform/ui/line_input.h"

#include <algorithm>

#include "platform/format/text_to_number.h"
#include "platform/runtime/integer_conversion.h"
#include "platform/runtime/runtime_error.h"

namespace veltrane::ui {

namespace {

using frontend::Event;

// Asks a question at the text cursor until the reply fits. Ask prints the prompt, ReadLine
// collects the keys, and a parser passed in by the public method returns a value or nothing;
// nothing means another round. The parsers share SplitItems, which cuts at commas, and then
// convert each item with NumberItem or TextItem. A misfit travels as an empty optional, while
// runtime errors other than overflow pass through to the caller.
constexpr std::string_view kRedo = "Redo from start";
constexpr std::string_view kQuestion = "? ";
constexpr std::uint8_t kDeleteCharacter = 127;

std::string_view Trim(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Items end at commas outside double quotes.
std::vector<std::string_view> SplitItems(std::string_view reply) {
  // There is one more item than there are separating commas, so an empty reply still yields one
  // empty item, which the parsers turn into 0 or "".
  std::vector<std::string_view> items;
  bool quoted = false;
  std::size_t start = 0;
  for (std::size_t at = 0; at < reply.size(); ++at) {
    // A quote toggles the state wherever it stands: say "a,b" remains one item although it does
    // not begin with a quote.
    if (reply[at] == '"') quoted = !quoted;
    if (reply[at] == ',' && !quoted) {
      items.push_back(reply.substr(start, at - start));
      start = at + 1;
    }
  }
  items.push_back(reply.substr(start));
  return items;
}

// A conversion that overflows means the reply does not fit; other errors are not ours to hide.
template <typename Convert>
auto UnlessOverflow(Convert convert) -> std::optional<decltype(convert())> {
  try {
    return convert();
  } catch (const runtime::RuntimeError& error) {
    if (error.Code() != runtime::ErrorCode::Overflow) throw;
    return std::nullopt;
  }
}

std::optional<float> NumberItem(std::string_view item) {
  const std::string_view text = Trim(item);
  // A blank item counts as zero, so "1,,3" answers a request for three integers with 1, 0, 3.
  if (text.empty()) return 0.0F;
  const auto parsed = UnlessOverflow([&] { return format::ParseNumber(text); });
  // The number must use up the whole item; trailing characters make it a misfit instead of being
  // dropped.
  if (!parsed || !parsed->has_digits || parsed->consumed != text.size()) return std::nullopt;
  return parsed->value;
}

std::optional<std::string> TextItem(std::string_view item) {
  const std::string_view text = Trim(item);
  if (text.empty() || text.front() != '"') return std::string(text);
  const auto close = text.find('"', 1);
  // A missing closing quote is accepted, and the text then runs to the end of the trimmed item.
  if (close == std::string_view::npos) return std::string(text.substr(1));
  if (close + 1 != text.size()) return std::nullopt;  // something after the closing quote
  return std::string(text.substr(1, close - 1));
}

std::optional<std::vector<std::int16_t>> Integers(std::string_view reply, int count) {
  const auto wanted = static_cast<std::size_t>(count);
  // An empty reply is handled before splitting, because it would otherwise count as a single item
  // and be refused whenever more than one is wanted.
  if (Trim(reply).empty()) return std::vector<std::int16_t>(wanted, 0);
  const auto items = SplitItems(reply);
  if (items.size() != wanted) return std::nullopt;
  std::vector<std::int16_t> values;
  for (const std::string_view item : items) {
    const auto number = NumberItem(item);
    const auto value =
        number ? UnlessOverflow([&] { return runtime::RoundToInt16(*number); }) : std::nullopt;
    // One bad item refuses the whole reply; the values gathered so far are discarded.
    if (!value) return std::nullopt;
    values.push_back(*value);
  }
  return values;
}

}  // namespace

LineInput::LineInput(screen::Screen& screen, EventSource& events)
    : screen_(screen), events_(events) {}

template <typename Parse>
auto LineInput::Ask(std::string_view prompt, Parse parse) {
  for (;;) {
    screen_.Write(prompt);
    screen_.Write(kQuestion);
    if (auto value = parse(ReadLine())) return *value;
    // ReadLine has already ended the reply's line, so this message starts on a fresh one.
    screen_.Write(kRedo);
    screen_.EndLine();
  }
}

float LineInput::InputNumber(std::string_view prompt) {
  return Ask(prompt, [](const std::string& reply) -> std::optional<float> {
    const auto items = SplitItems(reply);
    return items.size() == 1 ? NumberItem(items.front()) : std::nullopt;
  });
}

std::string LineInput::InputText(std::string_view prompt) {
  return Ask(prompt, [](const std::string& reply) -> std::optional<std::string> {
    const auto items = SplitItems(reply);
    return items.size() == 1 ? TextItem(items.front()) : std::nullopt;
  });
}

std::vector<std::int16_t> LineInput::InputIntegers(std::string_view prompt, int count) {
  return Ask(prompt, [count](const std::string& reply) { return Integers(reply, count); });
}

std::string LineInput::ReadLine() {
  const InPlace place(events_, KeyPlace::LineInput);
  // The cursor's visibility is remembered here and put back after Enter, so a caller that had
  // hidden it finds it hidden again.
  const bool cursor_shown = screen_.CursorVisible();
  screen_.ShowCursor(true);
  std::string line;
  for (Event event = events_.Wait(); !event.IsChar(frontend::kEnter); event = events_.Wait()) {
    // The stored line and the screen shrink together. With nothing typed there is nothing to
    // erase, which keeps Backspace from eating into the prompt.
    if (event.IsChar(frontend::kBackspace) && !line.empty()) {
      line.pop_back();
      EraseLastCharacter();
    } else if (event.IsKey() && event.character >= frontend::kSpace &&
               event.character != kDeleteCharacter && line.size() < kLineLength) {
      // Reached only below 255 characters; further typing is ignored, while Backspace and Enter
      // still work.
      line.push_back(static_cast<char>(event.character));
      screen_.Write(line.substr(line.size() - 1));
    }
  }
  screen_.EndLine();
  screen_.ShowCursor(cursor_shown);
  return line;
}

// Back over the last typed character, onto the previous row when the reply had wrapped.
void LineInput::EraseLastCharacter() {
  int row = screen_.CursorRow();
  int column = screen_.CursorColumn() - 1;
  // From column 1 the previous character is at the end of the row above, so column 0 becomes the
  // last column there.
  if (column < 1) {
    row = std::max(1, row - 1);
    column = screen::kColumns;
  }
  screen_.Locate(row, column);
  screen_.Write(" ");
  // Writing the blank moved the cursor on, so it is set back for the next character.
  screen_.Locate(row, column);
}

}  // namespace veltrane::ui
