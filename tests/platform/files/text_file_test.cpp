// SPDX-License-Identifier: MIT
#include "platform/files/text_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <set>

#include "platform/runtime/runtime_error.h"
#include "tests/platform/files/file_test.h"

namespace veltrane::files {
namespace {

namespace fs = std::filesystem;
using runtime::ErrorCode;
using runtime::RuntimeError;

using TextFileTest = FileTest;

// Checks reading a small text file whole and writing a plain file in place. The reading tests
// cover exact contents, missing paths, and files refused for their kind or size. The writing test
// follows one writer from opening to flush, then tries a pipe without a reader and a full device.
TEST_F(TextFileTest, ReadsAWholeFileAsItIs) {
  dir_.Write("VTCONS.CON", "\"T1\"\r\n\"Inlet\"\r\n.5\r\n");
  EXPECT_EQ(ReadWholeFile(dir_ / "VTCONS.CON", "VTCONS.CON"), "\"T1\"\r\n\"Inlet\"\r\n.5\r\n");
  EXPECT_EQ(CodeOf([&] { ReadWholeFile(dir_ / "NONE.CON", "NONE.CON"); }), ErrorCode::FileNotFound);
  EXPECT_EQ(CodeOf([&] { ReadWholeFile(dir_ / "NODIR" / "X.CON", "NODIR\\X.CON"); }),
            ErrorCode::PathNotFound);
}

// Refused from what the file is, before a byte is read: a pipe would block, a device or a huge
// file would fill the memory.
TEST_F(TextFileTest, ReadingWholeRefusesPipesDevicesAndOversizedFiles) {
  ASSERT_EQ(::mkfifo((dir_ / "FIFO.CON").c_str(), 0600), 0);
  dir_.Write("HUGE.CON", "");
  // The size is 2^30, or 1073741824 bytes, and the refusal has to quote that number.
  fs::resize_file(dir_ / "HUGE.CON", std::uintmax_t{1} << 30);  // sparse: no disk is used
  const auto limit = static_cast<std::size_t>(kTextFileLimit);
  // One byte over the limit of 1048576, the smallest size that must be refused.
  dir_.Write("JUST.CON", std::string(limit + 1, '0'));
  const struct {
    fs::path path;
    const char* says;
  } cases[] = {
      {dir_ / "FIFO.CON", "a named pipe"},
      {"/dev/zero", "a character device"},
      {dir_ / "HUGE.CON", "1073741824 bytes"},
      {dir_ / "JUST.CON", "1048577 bytes"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    try {
      ReadWholeFile(c.path, "A:BIG.CON");
      ADD_FAILURE() << "read";
    } catch (const RuntimeError& error) {
      EXPECT_EQ(error.Code(), ErrorCode::Refused);
      EXPECT_EQ(error.File(), "A:BIG.CON");
      // The message must say what the file is or how big, so a refusal for another reason does not
      // pass.
      EXPECT_NE(std::string(error.Message()).find(c.says), std::string::npos) << error.what();
    }
  }
  // A file of exactly the limit is still read, so the bound is inclusive.
  dir_.Write("LIMIT.CON", std::string(limit, '0'));
  EXPECT_EQ(ReadWholeFile(dir_ / "LIMIT.CON", "LIMIT.CON").size(), limit);
}

TEST_F(TextFileTest, APlainFileIsEmptiedAtOnceAndWrittenInPlace) {
  dir_.Write("FG", "old\r\n");
  PlainFileWriter writer(dir_ / "FG", "B:FG");
  // Opening alone discards the old text, before anything is written: unlike a file replaced on
  // commit, the old version cannot come back.
  EXPECT_EQ(dir_.Read("FG"), "");
  writer.Write("1,2,3\r\n");
  // Written text need not be in the file before this call, so the test flushes before it reads.
  writer.Flush();
  EXPECT_EQ(dir_.Read("FG"), "1,2,3\r\n");

  ASSERT_EQ(::mkfifo((dir_ / "FIFO").c_str(), 0600), 0);
  // A blocking open for writing would wait until someone reads the pipe, so the error must come at
  // once.
  EXPECT_EQ(CodeOf([&] { PlainFileWriter(dir_ / "FIFO", "B:FG"); }), ErrorCode::DiskNotReady);

  PlainFileWriter full("/dev/full", "B:FG");
  full.Write("1,2,3\r\n");
  // The write before this raises nothing. The device's refusal is reported by Flush, so a caller
  // that skips it could miss a full disk.
  EXPECT_EQ(CodeOf([&] { full.Flush(); }), ErrorCode::DiskFull);
}

}  // namespace
}  // namespace veltrane::files
