// SPDX-License-Identifier: MIT
#include "tables/count_digits.h"

#include <charconv>

namespace veltrane::tables {

// Prints every 16-bit count once, on the first call, into one shared table of eight-byte entries
// that later calls reuse.
const CountDigits& CountDigits::Table() {
  static const CountDigits table;
  return table;
}

CountDigits::CountDigits() {
  for (int count = -32768; count <= 32767; ++count) {
    char text[sizeof(std::uint64_t)] = {};
    // The limit of 7 bytes keeps the eighth free for the length; "-32768" takes 6.
    const std::to_chars_result printed = std::to_chars(text, text + kLengthShift / 8, count);
    std::uint64_t entry = 0;
    std::memcpy(&entry, text, sizeof entry);
    entry |= static_cast<std::uint64_t>(printed.ptr - text) << kLengthShift;
    entries_[Index(static_cast<std::int16_t>(count))] = entry;
  }
}

}  // namespace veltrane::tables
