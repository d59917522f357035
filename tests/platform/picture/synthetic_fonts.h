// SPDX-License-Identifier: MIT
// Small PSF1 fonts made in the test: every glyph's rows derived from its index, an optional Unicode
// table, written gzip-compressed with zlib.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <vector>

#include "platform/picture/psf_font.h"

namespace veltrane::picture::testing {

// Row r of glyph g: the first two rows spell the glyph's index, so every glyph differs.
inline std::uint8_t SyntheticRow(int glyph, int row) {
  if (row == 0) return static_cast<std::uint8_t>(glyph & 0xFF);
  if (row == 1) return static_cast<std::uint8_t>(0x80 | (glyph >> 8));
  return static_cast<std::uint8_t>((glyph * 7 + row * 31) & 0xFF);
}

inline std::vector<std::uint8_t> SyntheticRows(int glyph_count, int height) {
  std::vector<std::uint8_t> rows;
  for (int glyph = 0; glyph < glyph_count; ++glyph) {
    for (int row = 0; row < height; ++row) rows.push_back(SyntheticRow(glyph, row));
  }
  return rows;
}

// `table` holds the uint16 entries as they follow the glyphs (0xFFFF ends a glyph's, 0xFFFE starts
// its sequences); a font with a table gets the mode bit for it.
inline std::vector<std::uint8_t> Psf1Bytes(int glyph_count, int height,
                                           const std::vector<std::uint16_t>& table = {}) {
  const auto mode =
      static_cast<std::uint8_t>((glyph_count == 512 ? 1 : 0) | (table.empty() ? 0 : 2));
  std::vector<std::uint8_t> bytes = {0x36, 0x04, mode, static_cast<std::uint8_t>(height)};
  const std::vector<std::uint8_t> rows = SyntheticRows(glyph_count, height);
  bytes.insert(bytes.end(), rows.begin(), rows.end());
  for (const std::uint16_t entry : table) {
    bytes.push_back(static_cast<std::uint8_t>(entry & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>(entry >> 8));
  }
  return bytes;
}

// A table giving glyph g the code point 0x1000 + g, one entry each.
inline std::vector<std::uint16_t> OneCodePointEach(int glyph_count) {
  std::vector<std::uint16_t> table;
  for (int glyph = 0; glyph < glyph_count; ++glyph) {
    table.push_back(static_cast<std::uint16_t>(0x1000 + glyph));
    table.push_back(0xFFFF);
  }
  return table;
}

inline void WriteGzip(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  gzFile file = gzopen(path.c_str(), "wb");
  if (file == nullptr) throw std::runtime_error("gzopen failed: " + path.string());
  const int wrote = gzwrite(file, bytes.data(), static_cast<unsigned>(bytes.size()));
  if (gzclose(file) != Z_OK || wrote != static_cast<int>(bytes.size())) {
    throw std::runtime_error("gzwrite failed: " + path.string());
  }
}

}  // namespace veltrane::picture::testing
