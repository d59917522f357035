// SPDX-License-Identifier: MIT
// The one way this tool writes CSV: rows built field by field straight into a byte buffer, numbers
// printed in place, text quoted only where it must be (RFC 4180), rows ended with CR LF.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "batch/command_output.h"
#include "platform/format/csv_field.h"

namespace veltrane::tables {

using format::kCsvLineEnd;

class CsvWriter {
 public:
  // Rows gather in the buffer and go on to `out` in large writes; Finish() hands on the rest and
  // finishes `out`.
  explicit CsvWriter(batch::CommandOutput& out);
  // Rows gather in the buffer until Text() takes them (a block of rows made apart from the output).
  CsvWriter();

  void Integer(std::int64_t value);
  // The shortest decimal that reads back to the same single (format::ShortestText).
  void Single(float value);
  // Quoted where it must be (format::WriteCsvField).
  void Text(std::string_view text);
  // A field the caller prints itself, needing no quotes: Room() gives space for `bytes` bytes,
  // Wrote() takes the end of what was printed there, and the field's comma. Inline: every field of
  // every row passes here.
  char* Room(std::size_t bytes) {
    if (buffer_.size() - used_ < bytes + 1) Grow(bytes + 1);
    return buffer_.data() + used_;
  }
  void Wrote(char* end) {
    *end = ',';
    used_ = static_cast<std::size_t>(end - buffer_.data()) + 1;
  }
  void EndRow();

  // The rows not yet handed on.
  std::string_view Buffered() const { return {buffer_.data(), used_}; }
  void Clear() { used_ = row_start_ = 0; }
  // Hands on what is buffered and finishes the output.
  void Finish();

 private:
  [[gnu::noinline, gnu::cold]] void Grow(std::size_t bytes);
  void Flush();

  batch::CommandOutput* out_ = nullptr;
  std::vector<char> buffer_;
  std::size_t used_ = 0;
  std::size_t row_start_ = 0;  // where the row being built begins
};

// The fields as one row, line end included.
std::string CsvRow(const std::vector<std::string>& fields);

}  // namespace veltrane::tables
