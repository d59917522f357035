// SPDX-License-Identifier: MIT
// Where the toolkit gets its input, and the bell it sounds for a key it refuses. The program's
// machine presents the screen before it waits; tests feed a queue.
#pragma once

#include <optional>

#include "platform/frontend/event.h"
#include "platform/ui/key_help.h"

namespace veltrane::ui {

class EventSource {
 public:
  virtual ~EventSource() = default;
  // The next event if one is waiting; never blocks.
  virtual std::optional<frontend::Event> Poll() = 0;
  // Blocks until the next event (the screen is presented first).
  virtual frontend::Event Wait() = 0;
  // The console bell; a source without a speaker stays silent.
  virtual void Bell() {}

  // The place the operator is in, for F1's list of keys: set by the widget or loop that reads the
  // keys there.
  KeyPlace Place() const { return place_; }
  void SetPlace(KeyPlace place) { place_ = place; }

 private:
  KeyPlace place_ = KeyPlace::MenuBar;
};

// Sets the place for its life, then puts the one before back.
class InPlace {
 public:
  InPlace(EventSource& events, KeyPlace place) : events_(events), before_(events.Place()) {
    events.SetPlace(place);
  }
  ~InPlace() { events_.SetPlace(before_); }
  InPlace(const InPlace&) = delete;
  InPlace& operator=(const InPlace&) = delete;

 private:
  EventSource& events_;
  KeyPlace before_;
};

}  // namespace veltrane::ui
