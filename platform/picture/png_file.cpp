// SPDX-License-Identifier: MIT
// PNG encoding through libpng's simplified interface; the files' one writer puts it in place.
#include "platform/picture/png_file.h"

#include <png.h>

#include <stdexcept>

#include "platform/files/output_file.h"
#include "platform/runtime/runtime_error.h"

namespace veltrane::picture {

namespace fs = std::filesystem;
using runtime::ErrorCode;
using runtime::RuntimeError;

namespace {

// Far more pictures than anyone takes within one second.
constexpr int kMostNamesTried = 1000;

RuntimeError WriteFailed(const fs::path& where, const RuntimeError& error) {
  return RuntimeError(error.Code(), {}, 0,
                      "veltrane: the picture " + where.string() +
                          " cannot be written: " + std::string(error.Message()));
}

// For the stem "a": number 1 gives "a.png", number 2 "a-2.png".
std::string NameFor(const std::string& stem, int number) {
  return number == 1 ? stem + ".png" : stem + "-" + std::to_string(number) + ".png";
}

}  // namespace

std::vector<std::uint8_t> EncodePng(const Picture& picture) {
  if (picture.rgb.size() !=
      static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height) * 3) {
    throw std::invalid_argument("a picture's pixels do not match its size");
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(picture.width);
  image.height = static_cast<png_uint_32>(picture.height);
  image.format = PNG_FORMAT_RGB;
  const void* pixels = picture.rgb.data();
  png_alloc_size_t size = 0;
  std::vector<std::uint8_t> bytes;
  // The first call measures, the second writes.
  if (png_image_write_to_memory(&image, nullptr, &size, 0, pixels, 0, nullptr) != 0) {
    bytes.resize(size);
    if (png_image_write_to_memory(&image, bytes.data(), &size, 0, pixels, 0, nullptr) != 0) {
      bytes.resize(size);
      return bytes;
    }
  }
  const std::string message = image.message;
  png_image_free(&image);
  throw RuntimeError(ErrorCode::Refused, {}, 0,
                     "veltrane: the picture cannot be made a PNG: " + message);
}

// Through the one output writer, so that not even a killed batch replay leaves a partial file,
// and a link, a device or the old file's permission bits are kept as every output keeps them.
void WritePng(const Picture& picture, const fs::path& path) {
  const std::vector<std::uint8_t> bytes = EncodePng(picture);
  try {
    files::OutputFile file(path, path.string());
    file.Write({reinterpret_cast<const char*>(bytes.data()), bytes.size()});
    file.Commit();
  } catch (const RuntimeError& error) {
    throw WriteFailed(path, error);
  }
}

fs::path WriteNewPng(const Picture& picture, const fs::path& directory, const std::string& stem) {
  const std::vector<std::uint8_t> bytes = EncodePng(picture);
  const fs::path first = directory / NameFor(stem, 1);
  try {
    files::FreshFile file(directory, first.string());
    file.Write({reinterpret_cast<const char*>(bytes.data()), bytes.size()});
    return file.Commit([&](int number) { return directory / NameFor(stem, number); },
                       kMostNamesTried);
  } catch (const RuntimeError& error) {
    throw WriteFailed(first, error);
  }
}

}  // namespace veltrane::picture
