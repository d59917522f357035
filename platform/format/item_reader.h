// SPDX-License-Identifier: MIT
// Reads the items of a sequential text file (a constants file, "LEV.DAT") by the runtime's rules.
#pragma once

#include <string>
#include <string_view>

namespace veltrane::format {

// Works over the whole file content, which must outlive the reader. Rules:
// - blanks (spaces) before an item are skipped; a line ends at CR (an LF right after it belongs to
//   the line end) or at a lone LF (files edited on Linux);
// - a text item starting with a double quote runs to the next double quote (or the line end when
//   the quote is never closed); after it blanks are skipped and a comma or a line end closes it;
//   any other character is left to begin the next item;
// - an unquoted text item runs to the next comma or line end, trailing blanks removed;
// - a number item runs to the next blank, comma or line end; after a blank, further blanks are
//   skipped and a comma or line end closes it; the item text is converted by ParseNumber (so an
//   empty item or one without digits reads as 0);
// - a byte 0x1A or the end of the content ends the file: an item asked for there raises
//   RuntimeError(InputPastEnd) carrying `file_name` and the line number.
class ItemReader {
 public:
  ItemReader(std::string_view content, std::string file_name);

  std::string ReadText();
  float ReadNumber();  // Overflow is raised with the file name and line of the item
  // 1-based line where the next item starts (after the last line end read).
  int Line() const { return line_; }
  // True when only blanks are left before the end of the file: the next item would raise.
  bool AtEnd() const;

 private:
  bool AtLineEnd() const;
  void SkipBlanks();
  void BeginItem();  // skips the blanks before an item; raises InputPastEnd at the end
  void CloseItem();  // takes the comma or the line end that closes an item, if one is next
  void TakeLineEnd();
  std::string ReadQuoted();

  std::string_view content_;  // cut at the first 0x1A
  std::string file_name_;
  std::size_t pos_ = 0;
  int line_ = 1;
};

}  // namespace veltrane::format
