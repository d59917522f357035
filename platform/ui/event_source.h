// Where the toolkit gets its input, and the bell it sounds for a key it refuses. The program's
// machine presents the screen before it waits; tests feed a queue.
#pragma once

#include <optional>

#include "platform/frontend/event.h"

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
};

}  // namespace veltrane::ui
