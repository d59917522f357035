// SPDX-License-Identifier: MIT
#include "platform/files/file_numbers.h"

#include <gtest/gtest.h>

#include "platform/runtime/runtime_error.h"
#include "support/temp_directory.h"

namespace veltrane::files {
namespace {

using runtime::ErrorCode;
using runtime::RuntimeError;

// Exercises the table that ties small file numbers to open random and output files. The fixture
// builds the table over a drive map in which two letters share one directory and a third leads
// nowhere. The tests take numbers by opening or holding them, then check that refused or failed
// attempts change nothing and that closing frees a number and writes output to disk.
class FileNumbersTest : public ::testing::Test {
 protected:
  FileNumbersTest() {
    drives_.Map('A', dir_.Path());
    drives_.Map('B', dir_.Path());
    drives_.Map('C', dir_ / "MISSING");
  }

  // Checks the name as well as the code, since the error must name the file of the refused
  // attempt, not the one already open.
  static void ExpectError(const std::function<void()>& attempt, ErrorCode code,
                          const std::string& file) {
    try {
      attempt();
      ADD_FAILURE() << "no error";
    } catch (const RuntimeError& error) {
      EXPECT_EQ(error.Code(), code);
      EXPECT_EQ(error.File(), file);
    }
  }

  veltrane::testing::TempDirectory dir_;
  DriveMap drives_;
  // Declared after drives_, which it is constructed from, so it is also destroyed first.
  FileNumbers numbers_{drives_};
};

TEST_F(FileNumbersTest, ANumberInUseIsAlreadyOpen) {
  numbers_.OpenRandom(1, "A:RUN1.DAT", 270);
  ExpectError([&] { numbers_.OpenRandom(1, "A:RUN2.DAT", 270); }, ErrorCode::FileAlreadyOpen,
              "A:RUN2.DAT");
  ExpectError([&] { numbers_.OpenOutput(1, "B:FG"); }, ErrorCode::FileAlreadyOpen, "B:FG");
  // The refused attempts must leave the first file in place and usable.
  EXPECT_EQ(numbers_.Random(1).RecordLength(), 270U);

  numbers_.Close(1);
  EXPECT_FALSE(numbers_.IsOpen(1));
  // Closing a number that is not open does nothing and raises no error.
  numbers_.Close(1);
  numbers_.OpenRandom(1, "A:RUN2.DAT", 270);
  EXPECT_TRUE(numbers_.IsOpen(1));
}

TEST_F(FileNumbersTest, AHoldKeepsTheNumberForOneCommand) {
  {
    // The hold takes the number without opening a file, so IsOpen reports it as taken until the
    // scope ends.
    const FileNumbers::Hold hold(numbers_, 2, "LEV.DAT");
    EXPECT_TRUE(numbers_.IsOpen(2));
    ExpectError([&] { numbers_.OpenOutput(2, "B:FG"); }, ErrorCode::FileAlreadyOpen, "B:FG");
    ExpectError([&] { const FileNumbers::Hold again(numbers_, 2, "VTCONS.CON"); },
                ErrorCode::FileAlreadyOpen, "VTCONS.CON");
  }
  EXPECT_FALSE(numbers_.IsOpen(2));
  // Opening succeeds only if the hold let go of the number when its block ended.
  numbers_.OpenOutput(2, "B:FG");
}

TEST_F(FileNumbersTest, AFailedOpenLeavesTheNumberFree) {
  ExpectError([&] { numbers_.OpenRandom(1, "C:RUN1.DAT", 270); }, ErrorCode::DiskNotReady,
              "C:RUN1.DAT");
  ExpectError([&] { numbers_.OpenOutput(3, "A:NODIR\\FG"); }, ErrorCode::PathNotFound,
              "A:NODIR\\FG");
  EXPECT_FALSE(numbers_.IsOpen(1));
  EXPECT_FALSE(numbers_.IsOpen(3));
  // The number that failed on the missing drive can be used at once, without a Close.
  numbers_.OpenRandom(1, "A:RUN1.DAT", 270);
}

TEST_F(FileNumbersTest, NumbersAreOneToThreeAndOfOneKind) {
  // These lie just outside the range 1 to 3 on both sides, with a negative number added. The error
  // names no file, because the number itself is at fault.
  for (const int number : {0, 4, -1}) {
    SCOPED_TRACE(number);
    ExpectError([&] { numbers_.OpenRandom(number, "A:RUN1.DAT", 270); }, ErrorCode::BadFileNumber,
                "");
  }
  numbers_.OpenOutput(3, "B:FG");
  // Number 3 is open, but for output, so asking for it as a random file fails with the same code
  // as asking for number 1, which is not open at all.
  ExpectError([&] { numbers_.Random(3); }, ErrorCode::BadFileNumber, "");
  ExpectError([&] { numbers_.Output(1); }, ErrorCode::BadFileNumber, "");
}

TEST_F(FileNumbersTest, ClosingAnOutputFileWritesItOut) {
  numbers_.OpenOutput(3, "B:FG").Write("1,2,3\r\n");
  numbers_.OpenRandom(1, "A:RUN1.DAT", 270);
  numbers_.CloseAll();
  // The text is read back after CloseAll, with numbers_ still alive, so the closing itself must
  // have written it.
  EXPECT_EQ(dir_.Read("FG"), "1,2,3\r\n");
  EXPECT_FALSE(numbers_.IsOpen(1));
  EXPECT_FALSE(numbers_.IsOpen(3));
}

}  // namespace
}  // namespace veltrane::files
