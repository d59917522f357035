// SPDX-License-Identifier: MIT
#include "tables/csv.h"

#include <utility>

#include "platform/runtime/runtime_error.h"

namespace veltrane::tables {

// Splits CSV text into rows with one cursor, at_, that moves only forward, while line_ counts the
// line feeds passed. Next reads a field, goes on as long as a comma follows, then steps over the
// row end. It relies on ReadField leaving at_ on a comma, a row end or the end of the content. The
// content is held as a view, so the caller's text must outlive the reader.
CsvReader::CsvReader(std::string_view content, std::string file_name)
    : content_(content), file_name_(std::move(file_name)) {}

bool CsvReader::Next(CsvRecord& record) {
  if (at_ >= content_.size()) return false;
  record.line = line_;
  record.fields.clear();
  // Read before a comma is looked for, so an empty line gives one empty field and "a," gives two
  // fields.
  record.fields.push_back(ReadField());
  while (at_ < content_.size() && content_[at_] == ',') {
    ++at_;
    record.fields.push_back(ReadField());
  }
  SkipRowEnd();
  return true;
}

std::string CsvReader::ReadField() {
  if (at_ < content_.size() && content_[at_] == '"') return ReadQuoted();
  return ReadPlain();
}

std::string CsvReader::ReadQuoted() {
  // Kept because line_ moves on with each line feed inside the quotes, and the error should name
  // where the field opened.
  const int start_line = line_;
  std::string field;
  ++at_;
  while (true) {
    if (at_ >= content_.size()) Fail(start_line, "a quoted field is not closed");
    const char c = content_[at_++];
    if (c == '"' && (at_ >= content_.size() || content_[at_] != '"')) break;
    if (c == '"') ++at_;  // a doubled quote stands for one
    if (c == '\n') ++line_;
    field += c;
  }
  if (at_ < content_.size() && content_[at_] != ',' && !AtRowEnd()) {
    Fail(line_, "a character follows the closing quote of a field");
  }
  return field;
}

std::string CsvReader::ReadPlain() {
  const std::size_t start = at_;
  while (at_ < content_.size() && content_[at_] != ',' && !AtRowEnd()) {
    if (content_[at_] == '"') Fail(line_, "a double quote inside a field that is not quoted");
    ++at_;
  }
  return std::string(content_.substr(start, at_ - start));
}

// LF or CR LF; a CR that is the last byte of the content ends the row too.
bool CsvReader::AtRowEnd() const {
  // at_ must be inside the content here; callers test that first.
  const char c = content_[at_];
  if (c == '\n') return true;
  return c == '\r' && (at_ + 1 == content_.size() || content_[at_ + 1] == '\n');
}

void CsvReader::SkipRowEnd() {
  if (at_ < content_.size() && content_[at_] == '\r') ++at_;
  if (at_ < content_.size() && content_[at_] == '\n') {
    ++at_;
    ++line_;
  }
}

void CsvReader::Fail(int line, const std::string& detail) const {
  throw runtime::RuntimeError(runtime::ErrorCode::Refused, file_name_, line, detail);
}

}  // namespace veltrane::tables
