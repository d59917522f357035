// New file versions under signals: whatever ends the writer, the old file stays whole and no
// partial file is left beside it.
#include "platform/files/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <set>
#include <string>

#include "support/temp_directory.h"

namespace veltrane::files {
namespace {

namespace fs = std::filesystem;

class AtomicFileTest : public ::testing::Test {
 protected:
  std::set<std::string> Names() const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir.Path()))
      names.insert(entry.path().filename());
    return names;
  }
  // A child writes 4 MB of a new OUT.csv and is then ended by `signal_number` before Commit.
  // Returns the signal that ended it (0 when it exited).
  int WriteAndDie(TemporaryKind kind, int signal_number) const {
    const pid_t pid = ::fork();
    if (pid == 0) {
      AtomicFile file(dir / "OUT.csv", "OUT.csv", kind);
      const std::string line(1023, 'x');
      for (int i = 0; i < 4096; ++i) file.Write(line + "\n");
      ::raise(signal_number);
      ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  }

  veltrane::testing::TempDirectory dir;
};

TEST_F(AtomicFileTest, TheFileIsUnnamedUntilItIsCommitted) {
  dir.Write("OUT.csv", "old\n");
  AtomicFile file(dir / "OUT.csv", "OUT.csv");
  ASSERT_TRUE(file.IsUnnamed()) << "the test directory's file system has O_TMPFILE";
  file.Write("new\n");
  EXPECT_EQ(Names(), std::set<std::string>{"OUT.csv"});
  file.Commit(0640);
  EXPECT_EQ(dir.Read("OUT.csv"), "new\n");
  EXPECT_EQ(Names(), std::set<std::string>{"OUT.csv"});
  EXPECT_EQ(fs::status(dir / "OUT.csv").permissions() & fs::perms::mask,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(AtomicFileTest, ANewNameIsTakenOnlyByACompleteFile) {
  for (const TemporaryKind kind : {TemporaryKind::Unnamed, TemporaryKind::Named}) {
    SCOPED_TRACE(static_cast<int>(kind));
    fs::remove(dir / "NEW.csv");
    {
      AtomicFile file(dir / "NEW.csv", "NEW.csv", kind);
      file.Write("partial\n");
    }
    EXPECT_TRUE(Names().empty());
    AtomicFile file(dir / "NEW.csv", "NEW.csv", kind);
    file.Write("whole\n");
    file.Commit(0644);
    EXPECT_EQ(dir.Read("NEW.csv"), "whole\n");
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
  dir.Write("OUT.csv", "old\n");
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << static_cast<int>(c.kind) << " " << c.signal_number);
    EXPECT_EQ(WriteAndDie(c.kind, c.signal_number), c.signal_number);
    EXPECT_EQ(Names(), std::set<std::string>{"OUT.csv"});
    EXPECT_EQ(dir.Read("OUT.csv"), "old\n");
  }
}

// The terminal front-end restores the terminal on a signal with a handler of its own, which then
// raises the signal again: both must run, once, and the process end by the signal.
TEST_F(AtomicFileTest, AHandlerThatWasThereRunsAfterTheCleanUp) {
  static const fs::path* marker = nullptr;
  const fs::path marker_path = dir / "restored";
  marker = &marker_path;
  const pid_t pid = ::fork();
  if (pid == 0) {
    struct sigaction restore {};
    restore.sa_handler = [](int signal_number) {
      std::ofstream(*marker, std::ios::app) << "restored\n";
      std::raise(signal_number);
    };
    restore.sa_flags = SA_RESETHAND;
    sigemptyset(&restore.sa_mask);
    sigaction(SIGTERM, &restore, nullptr);
    AtomicFile file(dir / "OUT.csv", "OUT.csv", TemporaryKind::Named);
    file.Write("partial\n");
    ::raise(SIGTERM);
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
  EXPECT_EQ(dir.Read("restored"), "restored\n");
  EXPECT_EQ(Names(), std::set<std::string>{"restored"});
}

}  // namespace
}  // namespace veltrane::files
