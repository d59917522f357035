// SPDX-License-Identifier: MIT
// PSF1 fonts: the header, the glyphs and the Unicode table; files read through zlib.
#include "platform/picture/psf_font.h"

#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <memory>

#include "platform/runtime/runtime_error.h"

namespace veltrane::picture {

namespace {

constexpr std::uint8_t kMagic0 = 0x36;
constexpr std::uint8_t kMagic1 = 0x04;
constexpr std::uint8_t kMode512 = 0x01;
constexpr std::uint8_t kModeHasTable = 0x02;
constexpr std::uint8_t kModeHasSequences = 0x04;  // a table with sequences is a table too
constexpr std::size_t kHeaderSize = 4;
constexpr char32_t kSequenceStart = 0xFFFE;
constexpr char32_t kGlyphEnd = 0xFFFF;

runtime::RuntimeError BadFont(const std::string& name, const std::string& what) {
  return runtime::RuntimeError(runtime::ErrorCode::Refused, {}, 0,
                               "veltrane: the console font " + name + " " + what);
}

// Each glyph's entries end with 0xFFFF; the code points before a 0xFFFE stand alone, the ones
// after it form sequences (a letter with its accent), which a cell of one character never needs.
std::unordered_map<char32_t, int> ParseTable(std::span<const std::uint8_t> table, int glyph_count,
                                             const std::string& name) {
  std::unordered_map<char32_t, int> glyph_of;
  std::size_t at = 0;
  for (int glyph = 0; glyph < glyph_count; ++glyph) {
    bool in_sequences = false;
    for (;;) {
      // Checked before each two-byte read, so a table cut short, or an empty one, raises an error
      // instead of reading past the span.
      if (at + 2 > table.size()) throw BadFont(name, "ends inside its Unicode table");
      // Entries are little-endian: the bytes 0xA2 0x00 give 0x00A2.
      const auto entry = static_cast<char32_t>(table[at] | (table[at + 1] << 8));
      at += 2;
      if (entry == kGlyphEnd) break;
      if (entry == kSequenceStart) in_sequences = true;
      // The flag is set before this test, so the 0xFFFE marker itself is never recorded. When
      // several glyphs claim one code point, try_emplace keeps the lowest glyph index.
      if (!in_sequences) glyph_of.try_emplace(entry, glyph);
    }
  }
  return glyph_of;
}

}  // namespace

PsfFont::PsfFont(int height, std::vector<std::uint8_t> rows,
                 std::unordered_map<char32_t, int> glyph_of)
    : height_(height), rows_(std::move(rows)), glyph_of_(std::move(glyph_of)) {}

std::span<const std::uint8_t> PsfFont::Glyph(int index) const {
  // The index is not checked. In a 14-row font glyph 0x9B (155) starts at byte 2170. The span
  // points into rows_, so it must not outlive them, and a later ReplaceGlyph shows through it.
  return std::span(rows_).subspan(
      static_cast<std::size_t>(index) * static_cast<std::size_t>(height_),
      static_cast<std::size_t>(height_));
}

std::optional<std::span<const std::uint8_t>> PsfFont::GlyphOf(char32_t code_point) const {
  const auto found = glyph_of_.find(code_point);
  if (found == glyph_of_.end()) return std::nullopt;
  return Glyph(found->second);
}

void PsfFont::ReplaceGlyph(int index, std::span<const std::uint8_t> rows) {
  // Copies rows.size() bytes whatever the height, so the caller must pass exactly height_ of them.
  std::copy(rows.begin(), rows.end(), rows_.begin() + static_cast<std::ptrdiff_t>(index) * height_);
}

PsfFont ParsePsf1(std::span<const std::uint8_t> bytes, const std::string& name) {
  // The size test comes first so that the header bytes may be indexed. A height of zero is refused
  // because GlyphCount divides by it.
  if (bytes.size() < kHeaderSize || bytes[0] != kMagic0 || bytes[1] != kMagic1 || bytes[3] == 0) {
    throw BadFont(name, "is not a PSF1 font");
  }
  const std::uint8_t mode = bytes[2];
  const int height = bytes[3];
  const int glyph_count = (mode & kMode512) != 0 ? 512 : 256;
  // For 256 glyphs of 14 rows this is 4 + 3584 = 3588, where the Unicode table, if any, begins.
  const auto glyphs_end = kHeaderSize + static_cast<std::size_t>(glyph_count * height);
  if (bytes.size() < glyphs_end) throw BadFont(name, "ends before its last glyph");
  const auto glyph_rows = bytes.subspan(kHeaderSize, glyphs_end - kHeaderSize);
  std::vector<std::uint8_t> rows(glyph_rows.begin(), glyph_rows.end());
  // Without a table the map stays empty and GlyphOf finds nothing; bytes after the last glyph are
  // ignored.
  if ((mode & (kModeHasTable | kModeHasSequences)) == 0) return PsfFont(height, std::move(rows));
  return PsfFont(height, std::move(rows), ParseTable(bytes.subspan(glyphs_end), glyph_count, name));
}

std::vector<std::uint8_t> ReadGzipFile(const std::filesystem::path& path) {
  // gzopen can fail without setting errno, and a stale ENOENT would then pass for a missing file.
  errno = 0;
  const std::unique_ptr<gzFile_s, int (*)(gzFile)> file(gzopen(path.c_str(), "rb"), &gzclose_r);
  if (file == nullptr) {
    // ENOTDIR means that a parent in the path is not a directory, so the file cannot exist either.
    // LoadFont relies on this split to choose its message.
    const bool missing = errno == ENOENT || errno == ENOTDIR;
    throw runtime::RuntimeError(
        missing ? runtime::ErrorCode::FileNotFound : runtime::ErrorCode::DeviceIoError,
        path.string());
  }
  std::vector<std::uint8_t> content;
  std::uint8_t chunk[16384];
  // gzread returns 0 at the end of the data and a negative number on error, so a short read just
  // goes round again.
  for (int got; (got = gzread(file.get(), chunk, sizeof chunk)) != 0;) {
    if (got < 0) throw runtime::RuntimeError(runtime::ErrorCode::DeviceIoError, path.string());
    content.insert(content.end(), chunk, chunk + got);
  }
  return content;
}

PsfFont LoadPsf1(const std::filesystem::path& path) {
  return ParsePsf1(ReadGzipFile(path), path.string());
}

}  // namespace veltrane::picture
