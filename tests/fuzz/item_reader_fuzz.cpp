// SPDX-License-Identifier: MIT
// Feeds arbitrary bytes to the item reader laid out as a constants file (two text items, then eight
// numbers per channel) until it reports the end or an error; every number read is also written
// back as number text and through a mask.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/format/item_reader.h"
#include "platform/format/number_text.h"
#include "platform/format/print_mask.h"
#include "platform/runtime/runtime_error.h"

namespace {

constexpr std::size_t kItemsPerChannel = 10;
constexpr std::size_t kTextItems = 2;

void ReadAll(std::string_view content) {
  veltrane::format::ItemReader reader(content, "FUZZ.CON");
  for (std::size_t item = 0;; ++item) {
    // Every read takes at least one byte or raises, so more reads than bytes is a hang.
    if (item > content.size()) std::abort();
    if (item % kItemsPerChannel < kTextItems) {
      reader.ReadText();
      continue;
    }
    const float value = reader.ReadNumber();
    veltrane::format::NumberText(value);
    veltrane::format::FormatField(value, 3, 4);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    ReadAll(std::string_view(reinterpret_cast<const char*>(data), size));
  } catch (const veltrane::runtime::RuntimeError&) {
    // The end of the content or an overflowing number: what garbage is expected to give.
  }
  return 0;
}
