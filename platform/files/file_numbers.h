// SPDX-License-Identifier: MIT
// The program's open files by number, as it addresses them: 1 the data file, 2 a constants file or
// "LEV.DAT" during one command, 3 the fast-gas file. Opening a number in use is "File already
// open".
#pragma once

#include <array>
#include <memory>
#include <string_view>
#include <variant>

#include "platform/files/drive_map.h"
#include "platform/files/record_file.h"
#include "platform/files/text_file.h"

namespace veltrane::files {

class FileNumbers {
 public:
  static constexpr int kFirst = 1;
  static constexpr int kLast = 3;

  explicit FileNumbers(const DriveMap& drives) : drives_(drives) {}

  // Each raises RuntimeError: "File already open" when the number is in use, "Bad file name or
  // number" outside 1..3, and the errors of resolving and opening the name.
  RecordFile& OpenRandom(int number, std::string_view dos_name, std::size_t record_length);
  PlainFileWriter& OpenOutput(int number, std::string_view dos_name);

  bool IsOpen(int number) const;
  // Closing a number that is not open does nothing. An output file is flushed first; its failure
  // ("Disk full") is raised after the number has been freed.
  void Close(int number);
  // Closes every number, then raises the first failure. Part of the library's face: the program
  // closes its numbers one by one, its tests all at once.
  void CloseAll();

  // The open file of a number; "Bad file name or number" when it is not open as that kind.
  RecordFile& Random(int number);
  PlainFileWriter& Output(int number);

  // Marks a number in use for the length of one command that reads or writes a whole text file.
  class Hold {
   public:
    // `dos_name` is the file the command works on, carried by "File already open".
    Hold(FileNumbers& numbers, int number, std::string_view dos_name = {});
    ~Hold();  // NOLINT(bugprone-exception-escape): throws nothing (the definition says why)
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;

   private:
    FileNumbers& numbers_;
    int number_;
  };

  const DriveMap& Drives() const { return drives_; }

 private:
  struct Held {};
  using Slot = std::variant<std::monostate, Held, std::unique_ptr<RecordFile>,
                            std::unique_ptr<PlainFileWriter>>;
  Slot& SlotOf(int number);
  const Slot& SlotOf(int number) const;
  void Claim(int number, std::string_view dos_name);

  const DriveMap& drives_;
  std::array<Slot, kLast + 1> slots_{};
};

}  // namespace veltrane::files
