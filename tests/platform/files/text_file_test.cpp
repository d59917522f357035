/*
 * Exercises three ways of handling a text file: ReadWholeFile, which checks what the file is
 * before reading it, TextFileWriter, which leaves the old file in place until Commit, and
 * PlainFileWriter, which empties the file on opening and writes straight into it. Tests of the
 * committing writer compare the directory's names as well as the contents, so a leftover temporary
 * file is noticed. The tests that need a file size limit or reduced rights run through the child
 * helpers, which return the error code as an int.
 */
#include "platform/files/text_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <set>

#include "platform/runtime/runtime_error.h"
#include "support/temp_directory.h"
#include "tests/platform/files/child_process.h"

namespace veltrane::files {
namespace {

namespace fs = std::filesystem;
using runtime::ErrorCode;
using runtime::RuntimeError;

class TextFileTest : public ::testing::Test {
 protected:
  std::set<std::string> Names() const { return dir.Names(); }
  fs::perms Permissions(std::string_view name) const {
    return fs::status(dir / name).permissions() & fs::perms::mask;
  }
  // Writes a version of VTCONS.CON big enough to pass any stdio buffer.
  void WriteNewVersion(std::string_view dos_name) const {
    TextFileWriter writer(dir / "VTCONS.CON", std::string(dos_name));
    // Each line is 31 characters plus CR and LF, so 1280 of them make 42240 bytes, far beyond the
    // 1000 bytes that the full-disk test allows.
    for (int line = 0; line < 1280; ++line) writer.WriteLine("\"a channel name of some length\"");
    writer.Commit();
  }

  veltrane::testing::TempDirectory dir;
};

// Runs the attempt and returns the code of the RuntimeError it raises. When nothing is raised the
// test is already marked as failed, and the returned Refused only satisfies the signature; other
// exception types pass through to the caller.
ErrorCode CodeOf(const std::function<void()>& attempt) {
  try {
    attempt();
  } catch (const RuntimeError& error) {
    return error.Code();
  }
  ADD_FAILURE() << "no error";
  return ErrorCode::Refused;
}

TEST_F(TextFileTest, ReadsAWholeFileAsItIs) {
  dir.Write("VTCONS.CON", "\"T1\"\r\n\"Inlet\"\r\n.5\r\n");
  EXPECT_EQ(ReadWholeFile(dir / "VTCONS.CON", "VTCONS.CON"), "\"T1\"\r\n\"Inlet\"\r\n.5\r\n");
  EXPECT_EQ(CodeOf([&] { ReadWholeFile(dir / "NONE.CON", "NONE.CON"); }), ErrorCode::FileNotFound);
  // A missing directory on the way is told apart from a missing file in a directory that exists.
  EXPECT_EQ(CodeOf([&] { ReadWholeFile(dir / "NODIR" / "X.CON", "NODIR\\X.CON"); }),
            ErrorCode::PathNotFound);
}

// Refused from what the file is, before a byte is read: a pipe would block, a device or a huge
// file would fill the memory.
TEST_F(TextFileTest, ReadingWholeRefusesPipesDevicesAndOversizedFiles) {
  ASSERT_EQ(::mkfifo((dir / "FIFO.CON").c_str(), 0600), 0);
  dir.Write("HUGE.CON", "");
  fs::resize_file(dir / "HUGE.CON", std::uintmax_t{1} << 30);  // sparse: no disk is used
  const auto limit = static_cast<std::size_t>(kTextFileLimit);
  // This is one byte too many: 1048576 + 1 = 1048577. LIMIT.CON, written further down with exactly
  // the limit, must still be read whole.
  dir.Write("JUST.CON", std::string(limit + 1, '0'));
  const struct {
    fs::path path;
    const char* says;
  } cases[] = {
      {dir / "FIFO.CON", "a named pipe"},
      {"/dev/zero", "a character device"},
      {dir / "HUGE.CON", "1073741824 bytes"},
      {dir / "JUST.CON", "1048577 bytes"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    try {
      ReadWholeFile(c.path, "A:BIG.CON");
      ADD_FAILURE() << "read";
    } catch (const RuntimeError& error) {
      EXPECT_EQ(error.Code(), ErrorCode::Refused);
      EXPECT_EQ(error.File(), "A:BIG.CON");
      EXPECT_NE(std::string(error.Message()).find(c.says), std::string::npos) << error.what();
    }
  }
  dir.Write("LIMIT.CON", std::string(limit, '0'));
  EXPECT_EQ(ReadWholeFile(dir / "LIMIT.CON", "LIMIT.CON").size(), limit);
}

TEST_F(TextFileTest, CommitReplacesTheFileAndKeepsItsPermissions) {
  dir.Write("VTCONS.CON", "old\r\n");
  // Mode 0640 differs from the 0644 that a new file gets under the common umask 022, so the check
  // after Commit can tell kept permissions from default ones.
  fs::permissions(dir / "VTCONS.CON",
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  TextFileWriter writer(dir / "VTCONS.CON", "VTCONS.CON");
  writer.WriteLine("\"T1\"");
  writer.Write("1.5");
  writer.WriteLine("E-08");
  // Until Commit, the new lines must not be visible under the real name.
  EXPECT_EQ(dir.Read("VTCONS.CON"), "old\r\n");
  writer.Commit();
  EXPECT_EQ(dir.Read("VTCONS.CON"), "\"T1\"\r\n1.5E-08\r\n");
  EXPECT_EQ(Permissions("VTCONS.CON"),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(Names(), std::set<std::string>{"VTCONS.CON"});
}

TEST_F(TextFileTest, ANewFileGetsTheUsualPermissions) {
  // The umask belongs to the whole process, so it is put back after the writer is gone. With 027 a
  // new file gets 0666 & ~027 = 0640.
  const mode_t saved = ::umask(027);
  {
    TextFileWriter writer(dir / "NEW.CON", "NEW.CON");
    writer.WriteLine("0");
    writer.Commit();
  }
  ::umask(saved);
  EXPECT_EQ(dir.Read("NEW.CON"), "0\r\n");
  EXPECT_EQ(Permissions("NEW.CON"),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(TextFileTest, WithoutCommitTheOldFileStaysAndNoTemporaryFileIsLeft) {
  dir.Write("VTCONS.CON", "old\r\n");
  {
    TextFileWriter writer(dir / "VTCONS.CON", "VTCONS.CON");
    // One writer stands over an existing file and one over a new name: dropping them must bring
    // back nothing but the old file.
    TextFileWriter fresh(dir / "NEW.CON", "NEW.CON");
    writer.WriteLine("new");
    fresh.WriteLine("new");
  }
  EXPECT_EQ(dir.Read("VTCONS.CON"), "old\r\n");
  EXPECT_EQ(Names(), std::set<std::string>{"VTCONS.CON"});
}

// The file size limit makes the host refuse the writes as a full disk would.
TEST_F(TextFileTest, AFullDiskLeavesTheOldFileWhole) {
  dir.Write("VTCONS.CON", "old\r\n");
  const int outcome = child::RunInChild([&] {
    // By default SIGXFSZ ends the process; when it is ignored, the write that passes the limit
    // fails with an error that the writer can report.
    std::signal(SIGXFSZ, SIG_IGN);
    // The hard limit is lowered too, and an ordinary process cannot raise it again, so this is
    // done in the child.
    const rlimit limit{1000, 1000};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 253;
    return child::OutcomeOf([&] { WriteNewVersion("A:VTCONS.CON"); });
  });
  EXPECT_EQ(outcome, child::Outcome(ErrorCode::DiskFull));
  EXPECT_EQ(dir.Read("VTCONS.CON"), "old\r\n");
  EXPECT_EQ(Names(), std::set<std::string>{"VTCONS.CON"});
}

TEST_F(TextFileTest, AReadOnlyDirectoryIsPermissionDeniedAndLeavesTheOldFileWhole) {
  dir.Write("VTCONS.CON", "old\r\n");
  // Mode 0555 lets the directory be read and entered but not changed. The file's own permissions
  // are left alone, so the refusal comes from the directory.
  fs::permissions(dir.Path(), fs::perms::owner_read | fs::perms::owner_exec |
                                  fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec);
  const int outcome = child::RunWithoutRoot(
      [&] { return child::OutcomeOf([&] { WriteNewVersion("A:VTCONS.CON"); }); });
  EXPECT_EQ(outcome, child::Outcome(ErrorCode::PermissionDenied));
  EXPECT_EQ(dir.Read("VTCONS.CON"), "old\r\n");
  EXPECT_EQ(Names(), std::set<std::string>{"VTCONS.CON"});
}

TEST_F(TextFileTest, ALinkedFileIsReplacedWhereItLives) {
  dir.Write("REAL.CON", "old\r\n");
  // The link's target is relative to the directory. A commit that replaced the link itself would
  // leave REAL.CON old and turn LINK.CON into an ordinary file.
  fs::create_symlink("REAL.CON", dir / "LINK.CON");
  TextFileWriter writer(dir / "LINK.CON", "LINK.CON");
  writer.WriteLine("new");
  writer.Commit();
  EXPECT_TRUE(fs::is_symlink(dir / "LINK.CON"));
  EXPECT_EQ(dir.Read("REAL.CON"), "new\r\n");
}

// /dev/full refuses every write with "no space left".
TEST_F(TextFileTest, ADeviceIsWrittenInPlace) {
  try {
    // The try block spans opening, writing and committing, because buffered text may meet the
    // device's refusal only at the commit.
    TextFileWriter writer("/dev/full", "B:FULL");
    writer.WriteLine("0");
    writer.Commit();
    ADD_FAILURE() << "committed";
  } catch (const RuntimeError& error) {
    EXPECT_EQ(error.Code(), ErrorCode::DiskFull);
    EXPECT_EQ(error.File(), "B:FULL");
  }
  // The device node must still be there, not an ordinary file put in its place.
  EXPECT_TRUE(fs::is_character_file("/dev/full"));
}

// Nobody reads the pipe: the open would wait for ever.
TEST_F(TextFileTest, AnOutputPipeThatNobodyReadsIsDiskNotReadyAtOnce) {
  ASSERT_EQ(::mkfifo((dir / "FIFO").c_str(), 0600), 0);
  // Nothing is written or committed here: the constructor itself has to raise the error.
  EXPECT_EQ(CodeOf([&] { TextFileWriter(dir / "FIFO", "B:FIFO"); }), ErrorCode::DiskNotReady);
  EXPECT_EQ(CodeOf([&] { PlainFileWriter(dir / "FIFO", "B:FG"); }), ErrorCode::DiskNotReady);
  EXPECT_TRUE(fs::is_fifo(dir / "FIFO"));
}

TEST_F(TextFileTest, APlainFileIsEmptiedAtOnceAndWrittenInPlace) {
  dir.Write("FG", "old\r\n");
  PlainFileWriter writer(dir / "FG", "B:FG");
  EXPECT_EQ(dir.Read("FG"), "");
  writer.Write("1,2,3\r\n");
  // The writer is still open when the file is read back, so the text has to be flushed out first.
  writer.Flush();
  EXPECT_EQ(dir.Read("FG"), "1,2,3\r\n");

  PlainFileWriter full("/dev/full", "B:FG");
  // This short write must not raise; the device's refusal is expected from the Flush that follows.
  full.Write("1,2,3\r\n");
  EXPECT_EQ(CodeOf([&] { full.Flush(); }), ErrorCode::DiskFull);
}

}  // namespace
}  // namespace veltrane::files
