// SPDX-License-Identifier: MIT
// The screen's picture scaled into the window's own surface, nearest pixel: only the rectangles
// that changed are copied and handed to the display, so a frame costs what changed in it, not the
// whole window. Any pixel format SDL gives the surface; read back for the tests' pictures.
#pragma once

#include <SDL_surface.h>

#include <cstdint>
#include <vector>

#include "platform/picture/screen_picture.h"

namespace veltrane::frontend::window {

// A rectangle of the 640 x 350 picture: x0 <= x < x1, y0 <= y < y1.
struct PictureRect {
  int x0 = 0;
  int y0 = 0;
  int x1 = 0;
  int y1 = 0;
};

class WindowSurface {
 public:
  // The surface (the window's, valid until the window changes size) is locked while this lives.
  explicit WindowSurface(SDL_Surface& surface);
  ~WindowSurface();
  WindowSurface(const WindowSurface&) = delete;
  WindowSurface& operator=(const WindowSurface&) = delete;

  // Copies a rectangle of the picture, scaled to the surface's size; returns the surface's
  // rectangle it covers.
  SDL_Rect Put(const picture::Picture& picture, PictureRect rect);
  // Fills the surface's part of a rectangle of the picture with one colour.
  void Fill(PictureRect rect, picture::Rgb color);
  // The surface's pixels, at its own size.
  picture::Picture Read() const;

 private:
  SDL_Rect Scaled(PictureRect rect) const;
  std::uint32_t Mapped(const std::uint8_t* rgb);
  void StoreRow(int row, int x);

  SDL_Surface& surface_;
  int bytes_ = 4;  // a pixel's bytes in the surface
  // The first surface column (row) showing each picture column (row), and the surface's width
  // (height) last.
  std::vector<int> columns_;
  std::vector<int> rows_;
  std::uint32_t mapped_rgb_ = ~std::uint32_t{0};  // none yet
  std::uint32_t mapped_ = 0;                      // mapped_rgb_ in the surface's format
  std::vector<std::uint32_t> row_;  // one scaled row, copied to each surface row it covers
};

}  // namespace veltrane::frontend::window
