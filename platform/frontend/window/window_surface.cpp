// SPDX-License-Identifier: MIT
#include "platform/frontend/window/window_surface.h"

#include <SDL.h>

#include <cstring>

namespace veltrane::window {

namespace {

// The first of the `size` surface pixels (columns or rows) that show picture pixel `at` of
// `picture_size`: surface pixel s shows picture pixel s * picture_size / size, rounded down.
int FirstShowing(int at, int size, int picture_size) {
  return (at * size + picture_size - 1) / picture_size;
}

// Pixel values are stored in the machine's byte order, as SDL stores them (the bytes of a
// 24-bit pixel are the value's low three).
void StoreValue(std::uint8_t* at, std::uint32_t value, int bytes) {
  if (bytes == 4) {  // the common case, as one store of a known size
    std::memcpy(at, &value, 4);
  } else {
    std::memcpy(at, &value, static_cast<std::size_t>(bytes));
  }
}

}  // namespace

WindowSurface::WindowSurface(SDL_Surface& surface)
    : surface_(surface), bytes_(surface.format->BytesPerPixel) {
  if (SDL_MUSTLOCK(&surface_)) SDL_LockSurface(&surface_);
}

WindowSurface::~WindowSurface() {
  if (SDL_MUSTLOCK(&surface_)) SDL_UnlockSurface(&surface_);
}

SDL_Rect WindowSurface::Scaled(PictureRect rect) const {
  const int x0 = FirstShowing(rect.x0, surface_.w, screen::kPixelWidth);
  const int y0 = FirstShowing(rect.y0, surface_.h, screen::kPixelHeight);
  return {x0, y0, FirstShowing(rect.x1, surface_.w, screen::kPixelWidth) - x0,
          FirstShowing(rect.y1, surface_.h, screen::kPixelHeight) - y0};
}

void WindowSurface::Store(std::uint8_t* at, picture::Rgb color) {
  if (!mapped_valid_ || !(color == mapped_color_)) {
    mapped_ = SDL_MapRGB(surface_.format, color.red, color.green, color.blue);
    mapped_color_ = color;
    mapped_valid_ = true;
  }
  StoreValue(at, mapped_, bytes_);
}

SDL_Rect WindowSurface::Put(const picture::Picture& picture, PictureRect rect) {
  const SDL_Rect scaled = Scaled(rect);
  if (scaled.w <= 0 || scaled.h <= 0) return scaled;
  row_.resize(static_cast<std::size_t>(scaled.w * bytes_));
  auto* pixels = static_cast<std::uint8_t*>(surface_.pixels);
  for (int y = rect.y0; y < rect.y1; ++y) {
    const int first = FirstShowing(y, surface_.h, screen::kPixelHeight);
    const int end = FirstShowing(y + 1, surface_.h, screen::kPixelHeight);
    if (first == end) continue;
    for (int x = 0; x < scaled.w; ++x) {
      const int from = (scaled.x + x) * screen::kPixelWidth / surface_.w;
      Store(&row_[static_cast<std::size_t>(x * bytes_)], picture.At(from, y));
    }
    for (int row = first; row < end; ++row) {
      std::memcpy(pixels + static_cast<std::ptrdiff_t>(row) * surface_.pitch + scaled.x * bytes_,
                  row_.data(), row_.size());
    }
  }
  return scaled;
}

void WindowSurface::Fill(PictureRect rect, picture::Rgb color) {
  SDL_Rect scaled = Scaled(rect);
  SDL_FillRect(&surface_, &scaled, SDL_MapRGB(surface_.format, color.red, color.green, color.blue));
}

picture::Picture WindowSurface::Read() const {
  picture::Picture shown{
      surface_.w, surface_.h,
      std::vector<std::uint8_t>(static_cast<std::size_t>(surface_.w * surface_.h * 3))};
  const auto* pixels = static_cast<const std::uint8_t*>(surface_.pixels);
  for (int y = 0; y < surface_.h; ++y) {
    for (int x = 0; x < surface_.w; ++x) {
      std::uint32_t value = 0;
      std::memcpy(&value, pixels + static_cast<std::ptrdiff_t>(y) * surface_.pitch + x * bytes_,
                  static_cast<std::size_t>(bytes_));
      picture::Rgb color;
      SDL_GetRGB(value, surface_.format, &color.red, &color.green, &color.blue);
      shown.Set(x, y, color);
    }
  }
  return shown;
}

}  // namespace veltrane::window
