// SPDX-License-Identifier: MIT
#include "platform/frontend/headless/headless_front_end.h"

#include <algorithm>

#include "platform/frontend/key_decoder.h"
#include "platform/screen/screen_text.h"

namespace veltrane::frontend::headless {

namespace {

// The bytes of a UTF-8 sequence that starts with `lead`; 0 for a byte that cannot start one.
std::size_t SequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  // Tested from the highest lead down, so a lower bound is enough for each length. Continuation
  // bytes, 0x80..0xBF, fall through to 0.
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  return lead >= 0xC0 ? 2 : 0;
}

// The code points of UTF-8 text; a test's own text, so a malformed one is the test's mistake.
std::u32string CodePointsOf(std::string_view utf8) {
  std::u32string points;
  for (std::size_t at = 0; at < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[at]);
    const std::size_t length = SequenceLength(lead);
    // Checked before the loop below so that reading the continuation bytes stays inside the text.
    if (length == 0 || at + length > utf8.size()) {
      throw std::invalid_argument("malformed UTF-8 in typed text");
    }
    // The shift leaves just the lead's payload bits. For 0xC3 0xA9 the mask is 0x1F, the lead
    // gives 3, and the loop makes (3 << 6) | 0x29 = 0xE9.
    char32_t point = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
      const auto next = static_cast<unsigned char>(utf8[at + i]);
      if ((next & 0xC0) != 0x80) throw std::invalid_argument("malformed UTF-8 in typed text");
      point = (point << 6) | (next & 0x3F);
    }
    points += point;
    at += length;
  }
  return points;
}

}  // namespace

// Relies on the member order in the class: own_clock_ is built first, then clock_ refers to it,
// then script_end_ reads the time through clock_.
HeadlessFrontEnd::HeadlessFrontEnd()
    : own_clock_(std::make_unique<time::VirtualClock>()),
      clock_(*own_clock_),
      script_end_(clock_.Now()) {}

// The clock is borrowed and must outlive this object; own_clock_ stays null.
HeadlessFrontEnd::HeadlessFrontEnd(time::VirtualClock& clock)
    : clock_(clock), script_end_(clock.Now()) {}

void HeadlessFrontEnd::Append(const frontend::Event& event) {
  // If the script ended at 5 and the clock stands at 8, the new event falls due at 8 rather than
  // in the past.
  script_end_ = std::max(script_end_, clock_.Now());
  script_.push_back({script_end_, event});
}

HeadlessFrontEnd& HeadlessFrontEnd::Key(const frontend::Event& key) {
  Append(key);
  return *this;
}

HeadlessFrontEnd& HeadlessFrontEnd::Type(std::string_view utf8) {
  // The whole text is decoded before the first Append, so malformed UTF-8 adds nothing; a
  // character with no key throws after the ones before it were queued.
  for (const char32_t point : CodePointsOf(utf8)) {
    const auto events = frontend::DecodeKey({static_cast<std::uint32_t>(point), false, false});
    if (events.empty()) throw std::invalid_argument("typed text holds a character with no key");
    for (const frontend::Event& event : events) Append(event);
  }
  return *this;
}

HeadlessFrontEnd& HeadlessFrontEnd::Click(int row, int column) {
  Append(frontend::Event::ClickAt(row, column));
  return *this;
}

HeadlessFrontEnd& HeadlessFrontEnd::Advance(double seconds) {
  // Queues no step and leaves the clock alone: just the end moves, and the waits carry the clock
  // there.
  script_end_ = std::max(script_end_, clock_.Now()) + seconds;
  return *this;
}

bool HeadlessFrontEnd::ScriptDone() const { return script_.empty() && clock_.Now() >= script_end_; }

void HeadlessFrontEnd::Present(screen::Screen& screen) {
  ++presents_;
  screen.TakeDamage();
  shown_text_ = screen::ScreenText(screen);
}

std::optional<frontend::Event> HeadlessFrontEnd::Poll() {
  if (script_.empty() || script_.front().due > clock_.Now()) return std::nullopt;
  const frontend::Event event = script_.front().event;
  script_.pop_front();
  // Reached only when an event is delivered, so polling without input leaves a notice standing.
  line_.Dismiss();
  return event;
}

void HeadlessFrontEnd::WaitUntil(double deadline) {
  if (!script_.empty() && script_.front().due <= clock_.Now()) return;
  if (ScriptDone()) {
    // Tested before the idle limit, since a negative deadline would pass that comparison and reach
    // the clock.
    if (deadline < 0) throw ScriptExhausted("the program waited for input after the script's end");
    if (deadline > script_end_ + idle_limit_) {
      throw ScriptExhausted("the program went on waiting long after the script's end");
    }
    clock_.SleepUntil(deadline);
    return;
  }
  // An empty script here means a trailing Advance is still to run, so this wait may end at
  // script_end_ with nothing to poll.
  const double next_step = script_.empty() ? script_end_ : script_.front().due;
  // A negative deadline must not enter the min, where it would win over the next step. With a
  // deadline of 9 and a step due at 7 the clock stops at 7.
  clock_.SleepUntil(deadline < 0 ? next_step : std::min(deadline, next_step));
}

}  // namespace veltrane::frontend::headless
