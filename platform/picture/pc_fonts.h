// SPDX-License-Identifier: MIT
// The fonts of the PC's display adapter: code page 437 in 8 x 8 (the 43-row text and the graphics
// cells) and 8 x 14 (the 25-row text). Debian has them as console fonts for code page 865, which
// differs from 437 in three glyphs; those come, by code point, from the Unicode VGA fonts.
#pragma once

#include <array>
#include <filesystem>
#include <string>

#include "platform/picture/psf_font.h"

namespace veltrane::picture {

inline constexpr char kConsoleFontDirectory[] = "/usr/share/consolefonts";
inline constexpr char kFontsMissing[] =
    "veltrane: the PC console fonts are missing: install the Debian packages console-data and "
    "console-setup-linux";

// The four files, as Debian names them.
inline constexpr std::array<const char*, 4> kPcFontFiles = {
    "cp865-8x8.psf.gz", "cp865-8x14.psf.gz", "Uni2-VGA8.psf.gz", "Uni2-VGA14.psf.gz"};

struct PcFonts {
  PsfFont font_8x8;
  PsfFont font_8x14;
};

// A code page 865 font made code page 437: glyphs 0x9B, 0x9D and 0xAF become ¢, ¥ and », taken
// from `unicode_font` (named `unicode_name` in the error when it lacks one or its height differs).
PsfFont Cp437FontOf(PsfFont cp865, const PsfFont& unicode_font, const std::string& unicode_name);

// Where the fonts are: the copy installed with the program (so that its package needs neither of
// Debian's console font packages, which ask about the keyboard when installed) when it holds all
// four, else Debian's console fonts.
std::filesystem::path PcFontDirectory();

// Loads cp865-8x8, cp865-8x14, Uni2-VGA8 and Uni2-VGA14 (.psf.gz) from `directory`. A missing file
// raises runtime::RuntimeError with kFontsMissing; a file that is not the font it should be raises
// one naming it.
PcFonts LoadPcFonts(const std::filesystem::path& directory = PcFontDirectory());

}  // namespace veltrane::picture
