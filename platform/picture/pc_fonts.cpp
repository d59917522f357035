// SPDX-License-Identifier: MIT
// Code page 437 fonts from Debian's console fonts.
#include "platform/picture/pc_fonts.h"

#include <array>
#include <cstdio>
#include <optional>
#include <system_error>

#include "platform/runtime/runtime_error.h"

namespace veltrane::picture {

namespace {

struct Substitute {
  // Index in the code page 865 font that gets overwritten; `code_point` is what the Unicode font
  // is searched for to fill it.
  int glyph;
  char32_t code_point;
};
// Where code page 865 has ø, Ø and ¤, code page 437 has ¢, ¥ and ».
constexpr std::array<Substitute, 3> kCp437Glyphs = {
    {{0x9B, U'\u00A2'}, {0x9D, U'\u00A5'}, {0xAF, U'\u00BB'}}};

runtime::RuntimeError Refused(const std::string& detail) {
  return runtime::RuntimeError(runtime::ErrorCode::Refused, {}, 0, detail);
}

runtime::RuntimeError WrongHeight(const std::string& name, int height) {
  return Refused("veltrane: the console font " + name + " is not " + std::to_string(height) +
                 " pixels high");
}

// Turns each failure into a Refused error an operator can act on: a missing file becomes the
// advice on packages, any other read failure names the path. The optional is there because PsfFont
// has no default constructor and must outlive the try block.
PsfFont LoadFont(const std::filesystem::path& path, int height) {
  std::optional<PsfFont> font;
  try {
    font = LoadPsf1(path);
  } catch (const runtime::RuntimeError& error) {
    if (error.Code() == runtime::ErrorCode::FileNotFound) throw Refused(kFontsMissing);
    // ParsePsf1 has already named the file and its defect, so its error goes on unchanged.
    if (error.Code() == runtime::ErrorCode::Refused) throw;
    throw Refused("veltrane: the console font " + path.string() + " cannot be read");
  }
  if (font->Height() != height) throw WrongHeight(path.string(), height);
  return *std::move(font);
}

PsfFont LoadCp437Font(const std::filesystem::path& directory, int height,
                      const std::string& cp865_name, const std::string& unicode_name) {
  PsfFont cp865 = LoadFont(directory / cp865_name, height);
  const std::filesystem::path unicode_path = directory / unicode_name;
  return Cp437FontOf(std::move(cp865), LoadFont(unicode_path, height), unicode_path.string());
}

std::string CodePointName(char32_t code_point) {
  char text[16];
  std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(code_point));
  return text;
}

}  // namespace

PsfFont Cp437FontOf(PsfFont cp865, const PsfFont& unicode_font, const std::string& unicode_name) {
  // ReplaceGlyph copies as many rows as it is given, so a 14-row glyph put into an 8-row font
  // would run over the glyphs after it.
  if (unicode_font.Height() != cp865.Height()) throw WrongHeight(unicode_name, cp865.Height());
  for (const Substitute& substitute : kCp437Glyphs) {
    const auto rows = unicode_font.GlyphOf(substitute.code_point);
    if (!rows) {
      throw Refused("veltrane: the console font " + unicode_name + " has no glyph for " +
                    CodePointName(substitute.code_point));
    }
    cp865.ReplaceGlyph(substitute.glyph, *rows);
  }
  return cp865;
}

std::filesystem::path PcFontDirectory() {
  std::filesystem::path own = VELTRANE_FONT_DIRECTORY;
  std::error_code error;
  for (const char* name : kPcFontFiles) {
    // The error_code overload returns false instead of throwing. One absent file rejects the whole
    // directory, so the two sets never mix; the fallback is not checked here, and LoadFont reports
    // what it lacks.
    if (!std::filesystem::is_regular_file(own / name, error)) return kConsoleFontDirectory;
  }
  return own;
}

PcFonts LoadPcFonts(const std::filesystem::path& directory) {
  // Names 0 and 2 pair up at 8 rows, 1 and 3 at 14.
  return {LoadCp437Font(directory, 8, kPcFontFiles[0], kPcFontFiles[2]),
          LoadCp437Font(directory, 14, kPcFontFiles[1], kPcFontFiles[3])};
}

}  // namespace veltrane::picture
