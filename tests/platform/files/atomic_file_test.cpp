// SPDX-License-Identifier: MIT
// New file versions under signals: whatever ends the writer, the old file stays whole and no
// partial file is left beside it.
#include "platform/files/atomic_file.h"

#include <gtest/gtest.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <string>

#include "platform/runtime/runtime_error.h"
#include "support/temp_directory.h"

namespace veltrane::files {
namespace {

namespace fs = std::filesystem;

// Makes every sync_file_range of this process fail with `error_number`, as a file system or a
// sandbox that refuses it does, or a disk that fails. For a child process: it cannot be undone.
void RefuseSyncFileRange(int error_number) {
  sock_filter filter[] = {
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_sync_file_range, 0, 1),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | static_cast<unsigned>(error_number)),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
  };
  sock_fprog program{sizeof filter / sizeof filter[0], filter};
  if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 ||
      ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) != 0) {
    ::_exit(100);
  }
}

class AtomicFileTest : public ::testing::Test {
 protected:
  std::set<std::string> Names() const { return dir_.Names(); }
  // A child writes 4 MB of a new OUT.csv and is then ended by `signal_number` before Commit.
  // Returns the signal that ended it (0 when it exited).
  int WriteAndDie(TemporaryKind kind, int signal_number) const {
    const pid_t pid = ::fork();
    if (pid == 0) {
      AtomicFile file(dir_ / "OUT.csv", "OUT.csv", kind);
      const std::string line(1023, 'x');
      for (int i = 0; i < 4096; ++i) file.Write(line + "\n");
      ::raise(signal_number);
      ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  }

  veltrane::testing::TempDirectory dir_;
};

TEST_F(AtomicFileTest, TheFileIsUnnamedUntilItIsCommitted) {
  dir_.Write("OUT.csv", "old\n");
  AtomicFile file(dir_ / "OUT.csv", "OUT.csv");
  ASSERT_TRUE(file.IsUnnamed()) << "the test directory's file system has O_TMPFILE";
  file.Write("new\n");
  EXPECT_EQ(Names(), std::set<std::string>{"OUT.csv"});
  file.Commit(0640);
  EXPECT_EQ(dir_.Read("OUT.csv"), "new\n");
  EXPECT_EQ(Names(), std::set<std::string>{"OUT.csv"});
  EXPECT_EQ(fs::status(dir_ / "OUT.csv").permissions() & fs::perms::mask,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(AtomicFileTest, ANewNameIsTakenOnlyByACompleteFile) {
  for (const TemporaryKind kind : {TemporaryKind::Unnamed, TemporaryKind::Named}) {
    SCOPED_TRACE(static_cast<int>(kind));
    fs::remove(dir_ / "NEW.csv");
    {
      AtomicFile file(dir_ / "NEW.csv", "NEW.csv", kind);
      file.Write("partial\n");
    }
    EXPECT_TRUE(Names().empty());
    AtomicFile file(dir_ / "NEW.csv", "NEW.csv", kind);
    file.Write("whole\n");
    file.Commit(0644);
    EXPECT_EQ(dir_.Read("NEW.csv"), "whole\n");
    EXPECT_EQ(Names(), std::set<std::string>{"NEW.csv"});
  }
}

TEST_F(AtomicFileTest, NoSignalLeavesAPartialFileOrADamagedTarget) {
  const struct {
    TemporaryKind kind;
    int signal_number;
  } cases[] = {
      {TemporaryKind::Unnamed, SIGKILL}, {TemporaryKind::Unnamed, SIGTERM},
      {TemporaryKind::Named, SIGINT},    {TemporaryKind::Named, SIGTERM},
      {TemporaryKind::Named, SIGHUP},    {TemporaryKind::Named, SIGPIPE},
  };
  dir_.Write("OUT.csv", "old\n");
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << static_cast<int>(c.kind) << " " << c.signal_number);
    EXPECT_EQ(WriteAndDie(c.kind, c.signal_number), c.signal_number);
    EXPECT_EQ(Names(), std::set<std::string>{"OUT.csv"});
    EXPECT_EQ(dir_.Read("OUT.csv"), "old\n");
  }
}

// A file several times the stretch it goes to the disk in, written in pieces that fall across the
// buffer and the stretches: it reads back byte for byte, also where the file system refuses to be
// asked for the stretches. A disk that fails while a stretch is written fails the write, and the
// old file stays as it was.
TEST_F(AtomicFileTest, ALargeFileReachesTheDiskWholeOrFailsAsAWrite) {
  const struct {
    int refused_with;  // 0: sync_file_range works
    int exit_code;     // 0: committed; else 1 + the error raised
  } cases[] = {
      {0, 0},
      {ENOSYS, 0},
      {EINVAL, 0},
      {EIO, 1 + static_cast<int>(runtime::ErrorCode::DeviceIoError)},
      {ENOSPC, 1 + static_cast<int>(runtime::ErrorCode::DiskFull)},
  };
  std::string content;
  std::mt19937 random(7);
  for (int n = 0; n < 12'500'000; ++n) {
    const auto word = static_cast<std::uint32_t>(random());
    content.append(reinterpret_cast<const char*>(&word), sizeof word);
  }
  const std::size_t pieces[] = {1, 4095, 70001, 65536, 300007};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.refused_with);
    dir_.Write("OUT.csv", "old\n");
    const pid_t pid = ::fork();
    if (pid == 0) {
      if (c.refused_with != 0) RefuseSyncFileRange(c.refused_with);
      try {
        AtomicFile file(dir_ / "OUT.csv", "OUT.csv");
        std::size_t at = 0;
        for (std::size_t n = 0; at < content.size(); ++n) {
          const std::size_t piece = pieces[n % std::size(pieces)];
          file.Write(std::string_view(content).substr(at, piece));
          at += piece;
        }
        file.Commit(0644);
      } catch (const runtime::RuntimeError& error) {
        ::_exit(1 + static_cast<int>(error.Code()));
      }
      ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), c.exit_code);
    EXPECT_EQ(Names(), std::set<std::string>{"OUT.csv"});
    std::string read(content.size() + 1, '\0');
    std::ifstream in(dir_ / "OUT.csv", std::ios::binary);
    read.resize(static_cast<std::size_t>(
        in.read(read.data(), static_cast<std::streamsize>(read.size())).gcount()));
    EXPECT_TRUE(c.exit_code == 0 ? read == content : read == "old\n") << read.size();
  }
}

// The terminal front-end restores the terminal on a signal with a handler of its own, which then
// raises the signal again: both must run, once, and the process end by the signal.
TEST_F(AtomicFileTest, AHandlerThatWasThereRunsAfterTheCleanUp) {
  static const fs::path* marker = nullptr;
  const fs::path marker_path = dir_ / "restored";
  marker = &marker_path;
  const pid_t pid = ::fork();
  if (pid == 0) {
    struct sigaction restore {};
    restore.sa_handler = [](int signal_number) {
      std::ofstream(*marker, std::ios::app) << "restored\n";
      std::raise(signal_number);
    };
    restore.sa_flags = static_cast<int>(SA_RESETHAND);
    sigemptyset(&restore.sa_mask);
    sigaction(SIGTERM, &restore, nullptr);
    AtomicFile file(dir_ / "OUT.csv", "OUT.csv", TemporaryKind::Named);
    file.Write("partial\n");
    ::raise(SIGTERM);
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
  EXPECT_EQ(dir_.Read("restored"), "restored\n");
  EXPECT_EQ(Names(), std::set<std::string>{"restored"});
}

}  // namespace
}  // namespace veltrane::files
