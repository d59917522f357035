// The veltrane executable's platform options, as a user gives them: help, version, refusals.
#include <gtest/gtest.h>
#include <string>

#include "support/shell_run.h"
#include "support/temp_directory.h"

namespace veltrane::app {
namespace {

using testing::RunResult;

class VeltraneCli : public ::testing::Test {
 protected:
  RunResult Run(const std::string& arguments) const {
    return testing::RunInShell(work_.Path().string(),
                               "TERM=xterm '" VELTRANE_PROGRAM "' " + arguments, work_);
  }
  testing::TempDirectory work_;
};

TEST_F(VeltraneCli, HelpNamesOnlyPlatformOptions) {
  const RunResult result = Run("--help");
  EXPECT_EQ(result.status, 0);
  for (const char* option : {"--time-scale", "--drive", "--board", "--port-trace", "--version"}) {
    EXPECT_NE(result.out.find(option), std::string::npos) << option;
  }
  EXPECT_EQ(Run("--version").out, "veltrane 0.1.0\n");
}

TEST_F(VeltraneCli, RealPortsAreRefusedCleanlyWhereTheHostDoesNotAllowThem) {
  const RunResult result = Run("--board ports");
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err.rfind("veltrane: cannot reach the board's ports 0x300-0x30F: ", 0), 0U)
      << result.err;
  EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << "one line";
}

TEST_F(VeltraneCli, BadOptionsAreUsageErrors) {
  for (const char* arguments : {"--board pci", "--time-scale 0", "--time-scale x", "--unknown"}) {
    SCOPED_TRACE(arguments);
    const RunResult result = Run(arguments);
    EXPECT_NE(result.status, 0);
    EXPECT_FALSE(result.err.empty());
  }
  const RunResult drive = Run("--drive A");
  EXPECT_EQ(drive.status, 1);
  EXPECT_NE(drive.err.find("veltrane: "), std::string::npos);
}

}  // namespace
}  // namespace veltrane::app
