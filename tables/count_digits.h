// SPDX-License-Identifier: MIT
// The decimal text of a 16-bit count as a CSV field, copied from a table of all 65 536 made once: a
// dump row is 64 counts, and dividing each into digits would be most of the dump's time.
#pragma once

#include <cstdint>
#include <cstring>

#include "tables/csv_writer.h"

namespace veltrane::tables {

class CountDigits {
 public:
  // The table, made at the first call (half a megabyte); safe to share between threads.
  static const CountDigits& Table();

  void Write(std::int16_t count, CsvWriter& out) const {
    const std::uint64_t entry = entries_[Index(count)];
    char* const at = out.Room(sizeof entry);
    std::memcpy(at, &entry, sizeof entry);
    out.Wrote(at + (entry >> kLengthShift));
  }

 private:
  CountDigits();

  static std::size_t Index(std::int16_t count) { return static_cast<std::uint16_t>(count); }

  static constexpr unsigned kLengthShift = 56;  // the text's length in the last byte of the entry

  // Each entry: the text ("-32768" at most) in its first bytes, its length in the last.
  std::uint64_t entries_[65536];
};

}  // namespace veltrane::tables
