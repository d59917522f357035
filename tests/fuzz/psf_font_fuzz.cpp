// SPDX-License-Identifier: MIT
// Any bytes as a PSF1 font: refused with the runtime's error, or a font whose every glyph (and
// every glyph its table names) lies inside it.
#include <cstddef>
#include <cstdint>

#include "fuzz_input.h"
#include "platform/picture/psf_font.h"
#include "platform/runtime/runtime_error.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace veltrane;
  try {
    const picture::PsfFont font = picture::ParsePsf1({data, size}, "fuzz.psf");
    fuzz::Require(font.Height() > 0, "glyphs of some height");
    unsigned sum = 0;
    for (int glyph = 0; glyph < font.GlyphCount(); ++glyph) {
      for (const std::uint8_t row : font.Glyph(glyph)) sum += row;
    }
    for (char32_t code_point = 0; code_point < 0x2600; code_point += 7) {
      if (const auto rows = font.GlyphOf(code_point)) {
        for (const std::uint8_t row : *rows) sum += row;
      }
    }
    (void)sum;
  } catch (const runtime::RuntimeError&) {
  }
  return 0;
}
