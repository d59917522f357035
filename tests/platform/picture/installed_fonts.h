// SPDX-License-Identifier: MIT
// Whether Debian's console fonts are installed here; tests that need them skip otherwise.
#pragma once

#include <filesystem>

#include "platform/picture/pc_fonts.h"

namespace veltrane::picture::testing {

inline bool PcFontsInstalled() {
  for (const char* name : kPcFontFiles) {
    if (!std::filesystem::exists(std::filesystem::path(kConsoleFontDirectory) / name)) return false;
  }
  return true;
}

}  // namespace veltrane::picture::testing
