// SPDX-License-Identifier: MIT
// PC console fonts in the PSF1 format, as Debian's console packages ship them: glyphs 8 pixels
// wide of one byte a row, 256 or 512 of them, and maybe a table of the code points each draws.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace veltrane::picture {

inline constexpr int kGlyphWidth = 8;

class PsfFont {
 public:
  // `rows` holds the glyphs one after the other, `height` bytes each (the leftmost pixel in the
  // high bit); `glyph_of` maps code points to glyph indexes.
  PsfFont(int height, std::vector<std::uint8_t> rows,
          std::unordered_map<char32_t, int> glyph_of = {});

  int Height() const { return height_; }
  int GlyphCount() const { return static_cast<int>(rows_.size()) / height_; }
  // The rows of a glyph, 0 <= index < GlyphCount().
  std::span<const std::uint8_t> Glyph(int index) const;
  // The glyph the font's Unicode table gives a code point; none without a table or an entry.
  std::optional<std::span<const std::uint8_t>> GlyphOf(char32_t code_point) const;
  // Puts other rows (Height() of them) in the place of a glyph.
  void ReplaceGlyph(int index, std::span<const std::uint8_t> rows);

 private:
  int height_;
  std::vector<std::uint8_t> rows_;
  std::unordered_map<char32_t, int> glyph_of_;
};

// Reads a PSF1 font from its bytes; `name` names it in the error, a runtime::RuntimeError (Refused)
// for bytes that are not PSF1 or end early.
PsfFont ParsePsf1(std::span<const std::uint8_t> bytes, const std::string& name);

// The whole content of a file, uncompressed when it is gzip (a plain file reads as it is).
// Raises runtime::RuntimeError: "File not found" for a missing file, "Device I/O error" otherwise.
std::vector<std::uint8_t> ReadGzipFile(const std::filesystem::path& path);

// ReadGzipFile and ParsePsf1 of a font file such as /usr/share/consolefonts/cp865-8x8.psf.gz.
PsfFont LoadPsf1(const std::filesystem::path& path);

}  // namespace veltrane::picture
