// SPDX-License-Identifier: MIT
// A scripted event source for driving widgets: events are queued up front, with checks between
// them that run when the widget reaches them; a wait with nothing left throws, so a widget that
// would block forever fails its test instead of hanging it.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/frontend/event.h"
#include "platform/ui/event_source.h"

namespace veltrane::ui::testing {

using frontend::Event;

class QueuedEvents : public EventSource {
 public:
  QueuedEvents& Add(const Event& event) {
    queue_.emplace_back(event);
    return *this;
  }
  QueuedEvents& Add(const std::vector<Event>& events) {
    for (const Event& event : events) queue_.emplace_back(event);
    return *this;
  }
  // Every character of the text as a key.
  QueuedEvents& Type(std::string_view text) {
    for (const char c : text) queue_.emplace_back(Event::Char(static_cast<std::uint8_t>(c)));
    return *this;
  }
  // Runs when the widget asks for the next event after the ones queued so far: a look at the
  // screen while the widget is open.
  QueuedEvents& Inspect(std::function<void()> check) {
    queue_.emplace_back(std::move(check));
    return *this;
  }

  std::optional<Event> Poll() override {
    while (!queue_.empty()) {
      auto next = std::move(queue_.front());
      queue_.pop_front();
      if (const Event* event = std::get_if<Event>(&next)) return *event;
      std::get<std::function<void()>>(next)();
    }
    return std::nullopt;
  }
  Event Wait() override {
    if (const auto event = Poll()) return *event;
    throw std::logic_error("waited with no scripted event left");
  }
  std::size_t Left() const { return queue_.size(); }
  void Bell() override { ++bells_; }
  int Bells() const { return bells_; }

 private:
  std::deque<std::variant<Event, std::function<void()>>> queue_;
  int bells_ = 0;
};

// Shorthands for the keys the tests press.
inline Event Key(std::uint8_t character) { return Event::Char(character); }
inline Event Scan(std::uint8_t scan_code) { return Event::Extended(scan_code); }
inline Event Alt(char letter) { return Event::Extended(frontend::scan::AltLetter(letter)); }
inline const Event kEnter = Event::Char(frontend::kEnter);
inline const Event kEscape = Event::Char(frontend::kEscape);
inline const Event kTab = Event::Char(frontend::kTab);
inline const Event kShiftTab = Event::Extended(frontend::scan::kShiftTab);
inline const Event kSpace = Event::Char(frontend::kSpace);
inline const Event kBackspace = Event::Char(frontend::kBackspace);
inline const Event kUp = Event::Extended(frontend::scan::kUp);
inline const Event kDown = Event::Extended(frontend::scan::kDown);
inline const Event kLeft = Event::Extended(frontend::scan::kLeft);
inline const Event kRight = Event::Extended(frontend::scan::kRight);
inline const Event kHome = Event::Extended(frontend::scan::kHome);
inline const Event kEnd = Event::Extended(frontend::scan::kEnd);
inline const Event kPageUp = Event::Extended(frontend::scan::kPageUp);
inline const Event kPageDown = Event::Extended(frontend::scan::kPageDown);
inline const Event kDelete = Event::Extended(frontend::scan::kDelete);
inline const Event kInsert = Event::Extended(frontend::scan::kInsert);
inline const Event kF10 = Event::Extended(frontend::scan::kF10);

}  // namespace veltrane::ui::testing
