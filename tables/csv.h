// SPDX-License-Identifier: MIT
// CSV as RFC 4180 has it, read back row by row with the line each starts on.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace veltrane::tables {

struct CsvRecord {
  int line = 0;  // 1-based line of the file on which the row starts
  std::vector<std::string> fields;
};

// Reads rows one by one. A row ends at LF or CR LF outside quotes; the last row needs no line end.
// Raises RuntimeError(Refused) carrying the file name and line for a quoted field that is never
// closed, a character after a closing quote, or a double quote inside an unquoted field.
class CsvReader {
 public:
  CsvReader(std::string_view content, std::string file_name);

  // The next row into `record`; false when the content is used up.
  bool Next(CsvRecord& record);

 private:
  std::string ReadField();
  std::string ReadQuoted();
  std::string ReadPlain();
  bool AtRowEnd() const;
  void SkipRowEnd();
  [[noreturn]] void Fail(int line, const std::string& detail) const;

  std::string_view content_;
  std::string file_name_;
  std::size_t at_ = 0;
  int line_ = 1;
};

}  // namespace veltrane::tables
