// SPDX-License-Identifier: MIT
#include "platform/files/record_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <limits>
#include <vector>

#include "platform/runtime/runtime_error.h"
#include "support/temp_directory.h"
#include "tests/platform/files/child_process.h"

namespace veltrane::files {
namespace {

namespace fs = std::filesystem;
using runtime::ErrorCode;
using runtime::RuntimeError;
using Bytes = std::vector<std::uint8_t>;

// Checks reading fixed-length records from a file by number, and which paths may be opened for it.
// The tests open a file in a fresh directory with a record length, then read through one helper
// that returns a whole record. Reading beyond the data gives zeros, while a bad record number or
// an unsuitable path raises an error that carries the DOS name.
class RecordFileTest : public ::testing::Test {
 protected:
  Bytes ReadRecord(const RecordFile& file, std::int64_t number) const {
    // The filler is neither zero nor a letter used in the files, so the zeros a test expects must
    // have been written by Read and cannot be left over from the buffer.
    Bytes buffer(file.RecordLength(), 0xAA);
    file.Read(number, buffer);
    return buffer;
  }

  veltrane::testing::TempDirectory dir_;
};

TEST_F(RecordFileTest, ReadsRecordsAndZerosPastTheEnd) {
  dir_.Write("RUN1.DAT", "ABCDEFGHIJ");  // two records of 4 bytes and half of a third
  const RecordFile file(dir_ / "RUN1.DAT", "RUN1.DAT", 4);
  // Ten bytes make two and a half records of four, and the partial one counts, so the count rounds
  // up.
  EXPECT_EQ(file.RecordCount(), 3);
  const struct {
    std::int64_t number;
    Bytes bytes;
  } cases[] = {
      {1, {'A', 'B', 'C', 'D'}},
      {2, {'E', 'F', 'G', 'H'}},
      {3, {'I', 'J', 0, 0}},  // the file ends inside the record
      {4, {0, 0, 0, 0}},
      {32768, {0, 0, 0, 0}},  // past what a 16-bit record number could count
      {std::numeric_limits<std::int64_t>::max(), {0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.number);
    EXPECT_EQ(ReadRecord(file, c.number), c.bytes);
  }
}

TEST_F(RecordFileTest, RecordNumbersStartAtOne) {
  dir_.Write("RUN1.DAT", "ABCD");
  const RecordFile file(dir_ / "RUN1.DAT", "B:RUN1.DAT", 4);
  try {
    // Number 0 would lie one record before the start of the file, so it is an error and not a
    // record of zeros.
    ReadRecord(file, 0);
    ADD_FAILURE() << "read record 0";
  } catch (const RuntimeError& error) {
    EXPECT_EQ(error.Code(), ErrorCode::BadFileNumber);
    EXPECT_EQ(error.File(), "B:RUN1.DAT");
  }
}

TEST_F(RecordFileTest, OpeningAMissingFileCreatesItEmpty) {
  // The object is const and nothing is written: opening alone creates the file.
  const RecordFile file(dir_ / "NEW.DAT", "NEW.DAT", 270);
  EXPECT_TRUE(fs::is_regular_file(dir_ / "NEW.DAT"));
  EXPECT_EQ(fs::file_size(dir_ / "NEW.DAT"), 0U);
  EXPECT_EQ(file.RecordCount(), 0);
  EXPECT_EQ(ReadRecord(file, 1), Bytes(270, 0));
}

TEST_F(RecordFileTest, AReadOnlyFileStillReplays) {
  dir_.Write("RUN1.DAT", "ABCD");
  // No one has write permission, so an open that insists on reading and writing fails for an
  // ordinary user.
  fs::permissions(dir_ / "RUN1.DAT",
                  fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  // Others may list and enter the directory, so a child running as another user can still reach
  // the file.
  fs::permissions(dir_.Path(), fs::perms::owner_all | fs::perms::group_read |
                                   fs::perms::group_exec | fs::perms::others_read |
                                   fs::perms::others_exec);
  // Root ignores permission bits, so as root the test would prove nothing about a read-only file.
  const int outcome = child::RunWithoutRoot([&] {
    return child::OutcomeOf([&] {
      const RecordFile file(dir_ / "RUN1.DAT", "RUN1.DAT", 4);
      // A mismatch is thrown, so that it changes the outcome, which is what the test checks.
      if (ReadRecord(file, 1) != Bytes{'A', 'B', 'C', 'D'})
        throw std::runtime_error("wrong record");
    });
  });
  EXPECT_EQ(outcome, 0);
}

// A named pipe would block the open until a writer comes: the type is checked first.
TEST_F(RecordFileTest, APipeOrADeviceIsRefusedWithoutWaiting) {
  ASSERT_EQ(::mkfifo((dir_ / "FIFO.DAT").c_str(), 0600), 0);
  // The device case shows that the rule covers more than pipes: /dev/zero would open at once and
  // give bytes without end.
  for (const fs::path& path : {dir_ / "FIFO.DAT", fs::path("/dev/zero")}) {
    SCOPED_TRACE(path);
    try {
      RecordFile file(path, "B:FIFO.DAT", 270);
      ADD_FAILURE() << "opened";
    } catch (const RuntimeError& error) {
      EXPECT_EQ(error.Code(), ErrorCode::Refused);
      EXPECT_EQ(error.File(), "B:FIFO.DAT");
      EXPECT_NE(std::string(error.Message()).find("not an ordinary file"), std::string::npos);
    }
  }
}

TEST_F(RecordFileTest, AMissingDirectoryIsPathNotFound) {
  try {
    const RecordFile file(dir_ / "NODIR" / "RUN1.DAT", "A:NODIR\\RUN1.DAT", 270);
    ADD_FAILURE() << "opened";
  } catch (const RuntimeError& error) {
    EXPECT_EQ(error.Code(), ErrorCode::PathNotFound);
    EXPECT_EQ(error.File(), "A:NODIR\\RUN1.DAT");
  }
  // A missing file is created on opening, but a missing directory must not be.
  EXPECT_FALSE(fs::exists(dir_ / "NODIR"));
}

}  // namespace
}  // namespace veltrane::files
