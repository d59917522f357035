// SPDX-License-Identifier: MIT
// Screen pictures on request: fonts loaded once, a new file every time.
#include "platform/picture/screen_snapshots.h"

#include "platform/picture/png_file.h"
#include "platform/picture/screen_picture.h"

namespace veltrane::picture {

// Names and writes PNG pictures of the screen: the stem is cut from fixed positions in the date
// and time text, and saving renders with fonts that stay in the object after their first load.
std::string PictureStem(std::string_view date_text, std::string_view time_text) {
  std::string stem = "veltrane-";
  // Year first, so names sort by time: "03-09-2024" gives "20240309".
  stem.append(date_text.substr(6, 4)).append(date_text.substr(0, 2)).append(date_text.substr(3, 2));
  stem.append("-");
  stem.append(time_text.substr(0, 2)).append(time_text.substr(3, 2)).append(time_text.substr(6, 2));
  return stem;
}

ScreenSnapshots::ScreenSnapshots(std::filesystem::path font_directory)
    : font_directory_(std::move(font_directory)) {}

std::filesystem::path ScreenSnapshots::Save(const screen::Screen& screen,
                                            const std::filesystem::path& directory,
                                            const std::string& stem) {
  // Assigned only when loading returns, so a throw leaves fonts_ empty.
  if (!fonts_) fonts_ = LoadPcFonts(font_directory_);
  return WriteNewPng(RenderScreen(screen, *fonts_), directory, stem);
}

}  // namespace veltrane::picture
