// SPDX-License-Identifier: MIT
// The focus order of a dialog as a ring.
#include "platform/ui/focus_ring.h"

#include <algorithm>
#include <stdexcept>

namespace veltrane::ui {

FocusRing::FocusRing(std::vector<Focus> order, Focus start) : order_(std::move(order)) {
  // Current indexes the order and Next and Previous divide by its size, so none of them would work
  // on an empty ring.
  if (order_.empty()) throw std::invalid_argument("a focus ring needs at least one element");
  MoveTo(start);
}

void FocusRing::Next() { current_ = (current_ + 1) % order_.size(); }

// The size is added before the 1 is taken off because the index is unsigned: from 0 in a ring of
// three, (0 + 3 - 1) % 3 is 2.
void FocusRing::Previous() { current_ = (current_ + order_.size() - 1) % order_.size(); }

void FocusRing::MoveTo(Focus focus) {
  const auto found = std::find(order_.begin(), order_.end(), focus);
  if (found != order_.end()) current_ = static_cast<std::size_t>(found - order_.begin());
}

}  // namespace veltrane::ui
