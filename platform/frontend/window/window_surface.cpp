// SPDX-License-Identifier: MIT
#include "platform/frontend/window/window_surface.h"

#include <SDL.h>

#include <cstring>

namespace veltrane::frontend::window {

namespace {

// The first of the `size` surface pixels (columns or rows) that show picture pixel `at` of
// `picture_size`: surface pixel s shows picture pixel s * picture_size / size, rounded down.
int FirstShowing(int at, int size, int picture_size) {
  // Adding picture_size - 1 rounds the division up. With 350 picture rows on 700 surface rows, row
  // 1 starts at (700 + 349) / 350 = 2; on 175 surface rows, rows 1 and 2 both start at 1, so row 1
  // is shown nowhere.
  return (at * size + picture_size - 1) / picture_size;
}

}  // namespace

WindowSurface::WindowSurface(SDL_Surface& surface)
    : surface_(surface), bytes_(surface.format->BytesPerPixel) {
  // The loops run to the size itself, since Scaled and Put read the entry one past the last pixel
  // to find where it ends.
  for (int x = 0; x <= screen::kPixelWidth; ++x)
    columns_.push_back(FirstShowing(x, surface_.w, screen::kPixelWidth));
  for (int y = 0; y <= screen::kPixelHeight; ++y)
    rows_.push_back(FirstShowing(y, surface_.h, screen::kPixelHeight));
  if (SDL_MUSTLOCK(&surface_)) SDL_LockSurface(&surface_);
}

WindowSurface::~WindowSurface() {
  // ShowFrame ends this object's scope before it updates the window, so the surface is unlocked by
  // then.
  if (SDL_MUSTLOCK(&surface_)) SDL_UnlockSurface(&surface_);
}

SDL_Rect WindowSurface::Scaled(PictureRect rect) const {
  const auto at = [](const std::vector<int>& firsts, int index) {
    return firsts[static_cast<std::size_t>(index)];
  };
  // Width and height are differences of first pixels, so neighbouring rectangles meet with no gap
  // or overlap at any scale.
  return {at(columns_, rect.x0), at(rows_, rect.y0), at(columns_, rect.x1) - at(columns_, rect.x0),
          at(rows_, rect.y1) - at(rows_, rect.y0)};
}

// The picture holds a few colours in long runs: the last one mapped is mostly the next one.
std::uint32_t WindowSurface::Mapped(const std::uint8_t* rgb) {
  // The key fills 24 bits, so it can't equal the all-ones start value and the first call maps its
  // colour.
  const std::uint32_t key = (std::uint32_t{rgb[0]} << 16) | (std::uint32_t{rgb[1]} << 8) | rgb[2];
  if (key != mapped_rgb_) {
    mapped_ = SDL_MapRGB(surface_.format, rgb[0], rgb[1], rgb[2]);
    mapped_rgb_ = key;
  }
  return mapped_;
}

// Pixel values are stored in the machine's byte order, as SDL stores them (the bytes of a
// 24-bit pixel are the value's low three).
void WindowSurface::StoreRow(int row, int x) {
  std::uint8_t* to = static_cast<std::uint8_t*>(surface_.pixels) +
                     static_cast<std::ptrdiff_t>(row) * surface_.pitch +
                     static_cast<std::ptrdiff_t>(x) * bytes_;
  if (bytes_ == 4) {
    std::memcpy(to, row_.data(), row_.size() * 4);
    return;
  }
  // The values in row_ are 32 bits wide, so narrower pixels are copied one by one, bytes_ bytes
  // each.
  for (const std::uint32_t value : row_) {
    std::memcpy(to, &value, static_cast<std::size_t>(bytes_));
    to += bytes_;
  }
}

SDL_Rect WindowSurface::Put(const picture::Picture& picture, PictureRect rect) {
  const SDL_Rect scaled = Scaled(rect);
  // On a surface smaller than the picture a thin rectangle may cover no pixel at all.
  if (scaled.w <= 0 || scaled.h <= 0) return scaled;
  row_.resize(static_cast<std::size_t>(scaled.w));
  for (int y = rect.y0; y < rect.y1; ++y) {
    const int first = rows_[static_cast<std::size_t>(y)];
    const int end = rows_[static_cast<std::size_t>(y) + 1];
    if (first == end) continue;
    const std::uint8_t* from =
        picture.rgb.data() + static_cast<std::ptrdiff_t>((y * picture.width + rect.x0) * 3);
    std::uint32_t* to = row_.data();
    for (int x = rect.x0; x < rect.x1; ++x, from += 3) {
      const std::uint32_t value = Mapped(from);
      const int covered =
          columns_[static_cast<std::size_t>(x) + 1] - columns_[static_cast<std::size_t>(x)];
      // Each picture pixel is repeated for the surface columns it covers, 2 at a width of 1280, or
      // none when shrunk; the counts add up to scaled.w, the size of row_.
      for (int column = 0; column < covered; ++column) *to++ = value;
    }
    // The row is scaled once and stored on each surface row from first up to end.
    for (int row = first; row < end; ++row) StoreRow(row, scaled.x);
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
      // Starts at zero because the copy fills only bytes_ of its four bytes.
      std::uint32_t value = 0;
      std::memcpy(&value,
                  pixels + static_cast<std::ptrdiff_t>(y) * surface_.pitch +
                      static_cast<std::ptrdiff_t>(x) * bytes_,
                  static_cast<std::size_t>(bytes_));
      picture::Rgb color;
      SDL_GetRGB(value, surface_.format, &color.red, &color.green, &color.blue);
      shown.Set(x, y, color);
    }
  }
  return shown;
}

}  // namespace veltrane::frontend::window
