// SPDX-License-Identifier: MIT
// Events printed readably in test failures: "char 97", "extended 67", "click 3,10".
#pragma once

#include <ostream>

#include "platform/frontend/event.h"

namespace veltrane::frontend {

inline void PrintTo(const Event& event, std::ostream* out) {
  if (!event.IsKey()) {
    *out << "click " << event.row << ',' << event.column;
  } else if (event.character != 0) {
    *out << "char " << static_cast<int>(event.character);
  } else {
    *out << "extended " << static_cast<int>(event.scan);
  }
}

}  // namespace veltrane::frontend
