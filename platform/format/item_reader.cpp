// SPDX-License-Identifier: MIT
// Splits sequential file content into text and number items, counting lines for error messages.
#include "platform/format/item_reader.h"

#include <utility>

#include "platform/format/text_to_number.h"
#include "platform/runtime/runtime_error.h"

namespace veltrane::format {

namespace {

using runtime::ErrorCode;
using runtime::RuntimeError;

constexpr char kEndOfFile = '\x1a';

std::string_view WithoutTrailingBlanks(std::string_view text) {
  const std::size_t last = text.find_last_not_of(' ');
  return last == std::string_view::npos ? std::string_view() : text.substr(0, last + 1);
}

}  // namespace

// Without an end byte, find gives npos and substr then keeps the whole content.
ItemReader::ItemReader(std::string_view content, std::string file_name)
    : content_(content.substr(0, content.find(kEndOfFile))), file_name_(std::move(file_name)) {}

bool ItemReader::AtEnd() const {
  return content_.find_first_not_of(' ', pos_) == std::string_view::npos;
}

bool ItemReader::AtLineEnd() const {
  return pos_ < content_.size() && (content_[pos_] == '\r' || content_[pos_] == '\n');
}

void ItemReader::SkipBlanks() {
  while (pos_ < content_.size() && content_[pos_] == ' ') ++pos_;
}

// Once this returns, pos_ is on a readable character, which lets ReadText and ReadNumber index
// content_ without a check of their own.
void ItemReader::BeginItem() {
  SkipBlanks();
  if (pos_ >= content_.size()) throw RuntimeError(ErrorCode::InputPastEnd, file_name_, line_);
}

// Needs pos_ on a CR or LF. CR LF counts as one line, while LF CR counts as two.
void ItemReader::TakeLineEnd() {
  if (content_[pos_] == '\r' && pos_ + 1 < content_.size() && content_[pos_ + 1] == '\n') ++pos_;
  ++pos_;
  ++line_;
}

// Takes one separator at most: in "5,\r\n" the comma closes the 5 and the line end stays, so the
// next read gives an empty item.
void ItemReader::CloseItem() {
  if (pos_ >= content_.size()) return;
  if (content_[pos_] == ',') {
    ++pos_;
  } else if (AtLineEnd()) {
    TakeLineEnd();
  }
}

std::string ItemReader::ReadQuoted() {
  const std::size_t start = ++pos_;
  while (pos_ < content_.size() && content_[pos_] != '"' && !AtLineEnd()) ++pos_;
  std::string text(content_.substr(start, pos_ - start));
  // An unclosed quote is no error: the text up to the line end is returned.
  if (pos_ < content_.size() && content_[pos_] == '"') {
    ++pos_;
    SkipBlanks();
  }
  CloseItem();
  return text;
}

std::string ItemReader::ReadText() {
  BeginItem();
  if (content_[pos_] == '"') return ReadQuoted();
  const std::size_t start = pos_;
  while (pos_ < content_.size() && content_[pos_] != ',' && !AtLineEnd()) ++pos_;
  std::string text(WithoutTrailingBlanks(content_.substr(start, pos_ - start)));
  CloseItem();
  return text;
}

float ItemReader::ReadNumber() {
  BeginItem();
  // CloseItem may step to the next line, so the item's own line is kept for the error.
  const int line = line_;
  const std::size_t start = pos_;
  while (pos_ < content_.size() && content_[pos_] != ' ' && content_[pos_] != ',' && !AtLineEnd())
    ++pos_;
  const std::string_view item = content_.substr(start, pos_ - start);
  // In "12 ,5" this brings the comma up to close the 12; in "12 5" nothing closes it and the 5
  // starts the next item.
  SkipBlanks();
  CloseItem();
  try {
    return ParseNumber(item).value;
  } catch (const RuntimeError& error) {
    throw RuntimeError(error.Code(), file_name_, line);
  }
}

}  // namespace veltrane::format
