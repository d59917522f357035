// SPDX-License-Identifier: MIT
// Output files: a new version takes the name only when whole, keeps what the old one had (its
// permission bits, the link to it, the device it is), and a fresh file never replaces anything.
#include "platform/files/output_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <set>

#include "platform/files/host_io.h"
#include "platform/runtime/runtime_error.h"
#include "tests/platform/files/child_process.h"
#include "tests/platform/files/file_test.h"

namespace veltrane::files {
namespace {

namespace fs = std::filesystem;
using runtime::ErrorCode;
using runtime::RuntimeError;

class OutputFileTest : public FileTest {
 protected:
  // Writes a version of VTCONS.CON big enough to pass any stdio buffer.
  void WriteNewVersion(std::string_view dos_name) const {
    OutputFile writer(dir_ / "VTCONS.CON", std::string(dos_name));
    for (int line = 0; line < 1280; ++line) writer.WriteLine("\"a channel name of some length\"");
    writer.Commit();
  }
};

TEST_F(OutputFileTest, CommitReplacesTheFileAndKeepsItsPermissions) {
  dir_.Write("VTCONS.CON", "old\r\n");
  fs::permissions(dir_ / "VTCONS.CON",
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  OutputFile writer(dir_ / "VTCONS.CON", "VTCONS.CON");
  writer.WriteLine("\"T1\"");
  writer.Write("1.5");
  writer.WriteLine("E-08");
  EXPECT_EQ(dir_.Read("VTCONS.CON"), "old\r\n");
  writer.Commit();
  EXPECT_EQ(dir_.Read("VTCONS.CON"), "\"T1\"\r\n1.5E-08\r\n");
  EXPECT_EQ(Permissions("VTCONS.CON"),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(Names(), std::set<std::string>{"VTCONS.CON"});
}

TEST_F(OutputFileTest, ANewFileGetsTheUsualPermissions) {
  const mode_t saved = ::umask(027);
  {
    OutputFile writer(dir_ / "NEW.CON", "NEW.CON");
    writer.WriteLine("0");
    writer.Commit();
  }
  ::umask(saved);
  EXPECT_EQ(dir_.Read("NEW.CON"), "0\r\n");
  EXPECT_EQ(Permissions("NEW.CON"),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(OutputFileTest, WithoutCommitTheOldFileStaysAndNoTemporaryFileIsLeft) {
  dir_.Write("VTCONS.CON", "old\r\n");
  {
    OutputFile writer(dir_ / "VTCONS.CON", "VTCONS.CON");
    OutputFile fresh(dir_ / "NEW.CON", "NEW.CON");
    writer.WriteLine("new");
    fresh.WriteLine("new");
  }
  EXPECT_EQ(dir_.Read("VTCONS.CON"), "old\r\n");
  EXPECT_EQ(Names(), std::set<std::string>{"VTCONS.CON"});
}

// The file size limit makes the host refuse the writes as a full disk would.
TEST_F(OutputFileTest, AFullDiskLeavesTheOldFileWhole) {
  dir_.Write("VTCONS.CON", "old\r\n");
  const int outcome = child::RunInChild([&] {
    FailWritesPastFileSizeLimit();  // as the programs do at start-up
    const rlimit limit{1000, 1000};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 253;
    return child::OutcomeOf([&] { WriteNewVersion("A:VTCONS.CON"); });
  });
  EXPECT_EQ(outcome, child::Outcome(ErrorCode::DiskFull));
  EXPECT_EQ(dir_.Read("VTCONS.CON"), "old\r\n");
  EXPECT_EQ(Names(), std::set<std::string>{"VTCONS.CON"});
}

TEST_F(OutputFileTest, AReadOnlyDirectoryIsPermissionDeniedAndLeavesTheOldFileWhole) {
  dir_.Write("VTCONS.CON", "old\r\n");
  fs::permissions(dir_.Path(), fs::perms::owner_read | fs::perms::owner_exec |
                                   fs::perms::group_read | fs::perms::group_exec |
                                   fs::perms::others_read | fs::perms::others_exec);
  const int outcome = child::RunWithoutRoot(
      [&] { return child::OutcomeOf([&] { WriteNewVersion("A:VTCONS.CON"); }); });
  EXPECT_EQ(outcome, child::Outcome(ErrorCode::PermissionDenied));
  EXPECT_EQ(dir_.Read("VTCONS.CON"), "old\r\n");
  EXPECT_EQ(Names(), std::set<std::string>{"VTCONS.CON"});
}

TEST_F(OutputFileTest, ALinkedFileIsReplacedWhereItLives) {
  dir_.Write("REAL.CON", "old\r\n");
  fs::create_symlink("REAL.CON", dir_ / "LINK.CON");
  OutputFile writer(dir_ / "LINK.CON", "LINK.CON");
  writer.WriteLine("new");
  writer.Commit();
  EXPECT_TRUE(fs::is_symlink(dir_ / "LINK.CON"));
  EXPECT_EQ(dir_.Read("REAL.CON"), "new\r\n");
}

// /dev/full refuses every write with "no space left".
TEST_F(OutputFileTest, ADeviceIsWrittenInPlace) {
  try {
    OutputFile writer("/dev/full", "B:FULL");
    writer.WriteLine("0");
    writer.Commit();
    ADD_FAILURE() << "committed";
  } catch (const RuntimeError& error) {
    EXPECT_EQ(error.Code(), ErrorCode::DiskFull);
    EXPECT_EQ(error.File(), "B:FULL");
  }
  EXPECT_TRUE(fs::is_character_file("/dev/full"));
}

// Nobody reads the pipe: the open would wait for ever.
TEST_F(OutputFileTest, AnOutputPipeThatNobodyReadsIsDiskNotReadyAtOnce) {
  ASSERT_EQ(::mkfifo((dir_ / "FIFO").c_str(), 0600), 0);
  EXPECT_EQ(CodeOf([&] { OutputFile(dir_ / "FIFO", "B:FIFO"); }), ErrorCode::DiskNotReady);
  EXPECT_TRUE(fs::is_fifo(dir_ / "FIFO"));
}

// A library that opens its file by name writes through ContentPath: the target sees nothing of it
// until the commit, and no name is left beside it.
TEST_F(OutputFileTest, ALibraryWritesByNameThroughTheContentPath) {
  dir_.Write("RUN.H5", "old");
  OutputFile output(dir_ / "RUN.H5", "RUN.H5");
  const int fd = ::open(output.ContentPath().c_str(), O_RDWR | O_TRUNC | O_CLOEXEC);
  ASSERT_GE(fd, 0) << output.ContentPath();
  ASSERT_EQ(::write(fd, "new", 3), 3);
  ::close(fd);
  EXPECT_EQ(Names(), std::set<std::string>{"RUN.H5"});
  EXPECT_EQ(dir_.Read("RUN.H5"), "old");
  output.Commit();
  EXPECT_EQ(dir_.Read("RUN.H5"), "new");
  EXPECT_EQ(Names(), std::set<std::string>{"RUN.H5"});
  EXPECT_EQ(CodeOf([] { OutputFile("/dev/null", "NULL").ContentPath(); }), ErrorCode::Refused);
}

// Whatever holds a name (a file, a link, a link to nothing) keeps it; the first free one is taken.
TEST_F(OutputFileTest, AFreshFileTakesTheFirstFreeNameAndReplacesNothing) {
  dir_.Write("P.png", "first");
  fs::create_symlink("/dev/full", dir_ / "P-2.png");
  fs::create_symlink("NOWHERE", dir_ / "P-3.png");
  const auto name = [&](int number) {
    return dir_ / (number == 1 ? "P.png" : "P-" + std::to_string(number) + ".png");
  };
  FreshFile fresh(dir_.Path(), "P.png");
  fresh.Write("picture");
  EXPECT_EQ(fresh.Commit(name, 10), dir_ / "P-4.png");
  EXPECT_EQ(dir_.Read("P-4.png"), "picture");
  EXPECT_EQ(dir_.Read("P.png"), "first");
  EXPECT_TRUE(fs::is_symlink(dir_ / "P-2.png"));
  EXPECT_TRUE(fs::is_character_file("/dev/full"));
  EXPECT_EQ(fs::read_symlink(dir_ / "P-3.png"), "NOWHERE");
  EXPECT_EQ(Names(), (std::set<std::string>{"P.png", "P-2.png", "P-3.png", "P-4.png"}));

  FreshFile crowded(dir_.Path(), "P.png");
  EXPECT_EQ(CodeOf([&] { crowded.Commit(name, 4); }), ErrorCode::Refused);
  EXPECT_EQ(Names(), (std::set<std::string>{"P.png", "P-2.png", "P-3.png", "P-4.png"}));
}

}  // namespace
}  // namespace veltrane::files
