// SPDX-License-Identifier: MIT
// Pictures of the screen saved as they are asked for (F12): the fonts are loaded on the first one,
// each goes to a new PNG file named after the moment.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/picture/pc_fonts.h"
#include "platform/screen/screen.h"

namespace veltrane::picture {

// "veltrane-YYYYMMDD-HHMMSS" from the clock's "mm-dd-yyyy" and "hh:mm:ss".
std::string PictureStem(std::string_view date_text, std::string_view time_text);

class ScreenSnapshots {
 public:
  explicit ScreenSnapshots(std::filesystem::path font_directory = PcFontDirectory());

  // Renders the screen and writes it to `directory` as STEM.png (STEM-2.png ... when that is
  // taken). Returns the path written. Raises runtime::RuntimeError (fonts missing, a file that
  // cannot be written) with a message for the operator; a later call tries the fonts again.
  std::filesystem::path Save(const screen::Screen& screen, const std::filesystem::path& directory,
                             const std::string& stem);

 private:
  std::filesystem::path font_directory_;
  std::optional<PcFonts> fonts_;
};

}  // namespace veltrane::picture
