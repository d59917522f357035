// SPDX-License-Identifier: MIT
// The table of file numbers 1 to 3 and what is open under each.
#include "platform/files/file_numbers.h"

#include <exception>
#include <string>
#include <utility>

#include "platform/runtime/runtime_error.h"

namespace veltrane::files {

using runtime::ErrorCode;
using runtime::RuntimeError;

namespace {

// The number is its own index, which is why slots_ has kLast + 1 elements and element 0 is never
// reached.
std::size_t IndexOf(int number) {
  if (number < FileNumbers::kFirst || number > FileNumbers::kLast) {
    throw RuntimeError(ErrorCode::BadFileNumber);
  }
  return static_cast<std::size_t>(number);
}

}  // namespace

FileNumbers::Slot& FileNumbers::SlotOf(int number) { return slots_[IndexOf(number)]; }

const FileNumbers::Slot& FileNumbers::SlotOf(int number) const { return slots_[IndexOf(number)]; }

// Only checks. The caller fills the slot afterwards, so when resolving or opening the file throws,
// the number is still free.
void FileNumbers::Claim(int number, std::string_view dos_name) {
  if (!std::holds_alternative<std::monostate>(SlotOf(number))) {
    throw RuntimeError(ErrorCode::FileAlreadyOpen, std::string(dos_name));
  }
}

RecordFile& FileNumbers::OpenRandom(int number, std::string_view dos_name,
                                    std::size_t record_length) {
  // Comes before the name is resolved, since constructing a RecordFile can create a missing file,
  // which must not happen for a number already in use.
  Claim(number, dos_name);
  auto file =
      std::make_unique<RecordFile>(drives_.Resolve(dos_name), std::string(dos_name), record_length);
  // Moving the unique_ptr into the slot leaves the file where it is on the heap, so this reference
  // stays good until the number is closed.
  RecordFile& opened = *file;
  SlotOf(number) = std::move(file);
  return opened;
}

PlainFileWriter& FileNumbers::OpenOutput(int number, std::string_view dos_name) {
  Claim(number, dos_name);
  auto file = std::make_unique<PlainFileWriter>(drives_.Resolve(dos_name), std::string(dos_name));
  PlainFileWriter& opened = *file;
  SlotOf(number) = std::move(file);
  return opened;
}

bool FileNumbers::IsOpen(int number) const {
  // The range test comes first because SlotOf throws outside 1 to 3, whereas this query just
  // answers false. A held number counts as open.
  return number >= kFirst && number <= kLast &&
         !std::holds_alternative<std::monostate>(SlotOf(number));
}

void FileNumbers::Close(int number) {
  // Taking the slot's content out first is what frees the number even if Flush throws; the file
  // itself is destroyed when `closing` goes out of scope.
  Slot closing = std::exchange(SlotOf(number), std::monostate{});
  if (auto* output = std::get_if<std::unique_ptr<PlainFileWriter>>(&closing)) (*output)->Flush();
}

void FileNumbers::CloseAll() {
  std::exception_ptr first_failure;
  for (int number = kFirst; number <= kLast; ++number) {
    try {
      Close(number);
    } catch (const RuntimeError&) {
      if (!first_failure) first_failure = std::current_exception();
    }
  }
  if (first_failure) std::rethrow_exception(first_failure);
}

RecordFile& FileNumbers::Random(int number) {
  auto* file = std::get_if<std::unique_ptr<RecordFile>>(&SlotOf(number));
  if (file == nullptr) throw RuntimeError(ErrorCode::BadFileNumber);
  return **file;
}

PlainFileWriter& FileNumbers::Output(int number) {
  auto* file = std::get_if<std::unique_ptr<PlainFileWriter>>(&SlotOf(number));
  if (file == nullptr) throw RuntimeError(ErrorCode::BadFileNumber);
  return **file;
}

FileNumbers::Hold::Hold(FileNumbers& numbers, int number, std::string_view dos_name)
    : numbers_(numbers), number_(number) {
  // If this throws, the destructor does not run, so a number in use elsewhere keeps its slot as it
  // was.
  numbers_.Claim(number_, dos_name);
  numbers_.SlotOf(number_) = Held{};
}

// Frees the number only while it is still this hold's: a command may have closed and reused it.
// The constructor checked the number, so the slot is taken without the check that could throw.
// NOLINTNEXTLINE(bugprone-exception-escape): only a valueless variant throws; a slot never is one
FileNumbers::Hold::~Hold() {
  Slot& slot = numbers_.slots_[static_cast<std::size_t>(number_)];
  if (std::holds_alternative<Held>(slot)) slot = std::monostate{};
}

}  // namespace veltrane::files
