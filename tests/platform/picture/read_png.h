// SPDX-License-Identifier: MIT
// A PNG file read back with libpng, for checking what was written.
#pragma once

#include <gtest/gtest.h>
#include <png.h>

#include <filesystem>

#include "platform/picture/screen_picture.h"

namespace veltrane::picture::testing {

// The file's pixels as RGB; a file libpng cannot read fails the test and gives an empty picture.
inline Picture ReadPng(const std::filesystem::path& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  Picture picture{0, 0, {}};
  if (png_image_begin_read_from_file(&image, path.c_str()) == 0) {
    ADD_FAILURE() << path << ": " << image.message;
    return picture;
  }
  image.format = PNG_FORMAT_RGB;
  picture.width = static_cast<int>(image.width);
  picture.height = static_cast<int>(image.height);
  picture.rgb.assign(PNG_IMAGE_SIZE(image), 0);
  if (png_image_finish_read(&image, nullptr, picture.rgb.data(), 0, nullptr) == 0) {
    ADD_FAILURE() << path << ": " << image.message;
  }
  return picture;
}

}  // namespace veltrane::picture::testing
