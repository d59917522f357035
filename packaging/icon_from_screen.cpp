// SPDX-License-Identifier: MIT
// Makes the program's icon from a picture of its own run display: a square of the strip chart as
// the monitor showed it (the EGA's 640 x 350 pixels filled a 4:3 screen, so a pixel stood taller
// than wide), each icon pixel the brightest of the pixels it covers so that one-pixel traces stay.
//   icon_from_screen RUN.png ICON.png LEFT TOP WIDTH SIZE
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr double kPixelHeightOverWidth = (3.0 / 350.0) / (4.0 / 640.0);

struct Image {
  png_image header{};
  std::vector<png_byte> rgb;
  png_bytep At(int x, int y) {
    return &rgb[(static_cast<std::size_t>(y) * header.width + static_cast<std::size_t>(x)) * 3];
  }
};

bool Read(const char* path, Image& image) {
  image.header.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&image.header, path) == 0) return false;
  image.header.format = PNG_FORMAT_RGB;
  image.rgb.resize(PNG_IMAGE_SIZE(image.header));
  return png_image_finish_read(&image.header, nullptr, image.rgb.data(), 0, nullptr) != 0;
}

int Brightness(const png_byte* pixel) { return pixel[0] + pixel[1] + pixel[2]; }

}  // namespace

int main(int argc, char** argv) {
  if (argc != 7) {
    std::fprintf(stderr, "usage: icon_from_screen RUN.png ICON.png LEFT TOP WIDTH SIZE\n");
    return 2;
  }
  Image screen;
  if (!Read(argv[1], screen)) {
    std::fprintf(stderr, "icon_from_screen: %s: %s\n", argv[1], screen.header.message);
    return 1;
  }
  const int left = std::atoi(argv[3]);
  const int top = std::atoi(argv[4]);
  const int width = std::atoi(argv[5]);
  const int size = std::atoi(argv[6]);
  const int height = static_cast<int>(width / kPixelHeightOverWidth);
  if (size <= 0 || width < size || left < 0 || top < 0 ||
      left + width > static_cast<int>(screen.header.width) ||
      top + height > static_cast<int>(screen.header.height)) {
    std::fprintf(stderr, "icon_from_screen: the square lies outside the picture\n");
    return 2;
  }
  Image icon;
  icon.header.version = PNG_IMAGE_VERSION;
  icon.header.width = static_cast<png_uint_32>(size);
  icon.header.height = static_cast<png_uint_32>(size);
  icon.header.format = PNG_FORMAT_RGB;
  icon.rgb.resize(PNG_IMAGE_SIZE(icon.header));
  for (int v = 0; v < size; ++v) {
    for (int u = 0; u < size; ++u) {
      const png_byte* brightest = screen.At(left + u * width / size, top + v * height / size);
      for (int y = top + v * height / size; y < top + (v + 1) * height / size; ++y) {
        for (int x = left + u * width / size; x < left + (u + 1) * width / size; ++x) {
          if (Brightness(screen.At(x, y)) > Brightness(brightest)) brightest = screen.At(x, y);
        }
      }
      std::copy(brightest, brightest + 3, icon.At(u, v));
    }
  }
  if (png_image_write_to_file(&icon.header, argv[2], 0, icon.rgb.data(), 0, nullptr) == 0) {
    std::fprintf(stderr, "icon_from_screen: %s: %s\n", argv[2], icon.header.message);
    return 1;
  }
  return 0;
}
