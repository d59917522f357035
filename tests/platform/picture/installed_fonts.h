// SPDX-License-Identifier: MIT
// Whether Debian's console fonts are installed here; tests that need them skip otherwise.
#pragma once

#include <filesystem>

#include "platform/picture/pc_fonts.h"

namespace veltrane::picture::testing {

inline bool PcFontsInstalled() {
  for (const char* name :
       {"cp865-8x8.psf.gz", "cp865-8x14.psf.gz", "Uni2-VGA8.psf.gz", "Uni2-VGA14.psf.gz"}) {
    if (!std::filesystem::exists(std::filesystem::path(kConsoleFontDirectory) / name)) return false;
  }
  return true;
}

}  // namespace veltrane::picture::testing
