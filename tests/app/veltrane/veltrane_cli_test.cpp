// SPDX-License-Identifier: MIT
// The veltrane executable's platform options, as a user gives them: help, version, refusals.
#include <gtest/gtest.h>
#include <string>

#include "platform/ui/key_help.h"
#include "support/shell_run.h"
#include "support/temp_directory.h"

namespace veltrane::app {
namespace {

using testing::RunResult;

// Each test starts the real program through a shell and judges it by exit status and output.
// Status 2 stands for a mistake in the options, and status 1 for options that are in order on a
// host that cannot serve them. Error text is matched by its start or by a part of it where the
// rest depends on the host or is a longer list.
class VeltraneCli : public ::testing::Test {
 protected:
  // TERM is set here so that the result does not depend on the terminal type of whoever runs the
  // tests. Arguments reach the shell unquoted and are split there.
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

TEST_F(VeltraneCli, HelpEndsWithTheKeysOfEveryPlace) {
  const std::string out = Run("--help").out;
  // The last occurrence is taken, and after it nothing but newlines may follow. An option text
  // added after the key list would fail here.
  const std::size_t at = out.rfind(ui::KeyListText());
  ASSERT_NE(at, std::string::npos) << out;
  EXPECT_EQ(out.find_first_not_of('\n', at + ui::KeyListText().size()), std::string::npos);
}

// Needs a host that denies the test process these ports. The reason after the last colon comes
// from the host, so the text is compared up to there.
TEST_F(VeltraneCli, RealPortsAreRefusedCleanlyWhereTheHostDoesNotAllowThem) {
  const RunResult result = Run("--board ports");
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err.rfind("veltrane: cannot reach the board's ports 0x300-0x30F: ", 0), 0U)
      << result.err;
  // The first newline must also be the last character, which makes it one line. With empty output
  // both sides would be npos and agree, so the check of the prefix before it is needed too.
  EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << "one line";
}

TEST_F(VeltraneCli, BadOptionsAreUsageErrorsWithAPlainMessage) {
  struct UsageCase {
    const char* arguments;
    const char* message;
  };
  // The port 99999 is above 65535, the highest a TCP port can be. Infinity is above 0 and yet
  // refused as a time scale, so the test for a positive number is not enough by itself.
  const UsageCase cases[] = {
      {"--board pci", "veltrane: --board pci: no such board (sim[:KEY=VALUE,...], ports, "},
      {"--board ports:x", "veltrane: --board ports:x: takes nothing after the colon"},
      {"--board sim:noise=-1", "veltrane: --board sim:noise=-1: "},
      {"--board modbus", "veltrane: --board modbus: no host (modbus:HOST[:PORT])"},
      {"--board modbus:rig:99999", "veltrane: --board modbus:rig:99999: the port must be"},
      {"--board modbus:rig --board-map /nonexistent",
       "veltrane: --board-map /nonexistent: not a regular file"},
      {"--board ports --board-map rig.map", "veltrane: --board-map: the board ports takes no map"},
      {"--time-scale 0", "--time-scale: must be a number above 0"},
      {"--time-scale -5", "--time-scale: must be a number above 0"},
      {"--time-scale x", "--time-scale: must be a number above 0"},
      {"--time-scale inf", "--time-scale: must be a number above 0"},
      {"--unknown", "--unknown"},
      {"--drive A", "veltrane: --drive expects LETTER=DIRECTORY"},
      {"--drive A=/nonexistent", "veltrane: --drive A=/nonexistent: no such directory"},
  };
  for (const UsageCase& c : cases) {
    SCOPED_TRACE(c.arguments);
    const RunResult result = Run(c.arguments);
    EXPECT_EQ(result.status, 2);
    EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    // Several messages in the table leave out the program's name, so the prefix is checked here
    // for all cases alike.
    EXPECT_EQ(result.err.rfind("veltrane: ", 0), 0U)
        << "named as veltrane-data's are: " << result.err;
  }
}

// Standard input and output are not a terminal here (a file and /dev/null), as in a script.
TEST_F(VeltraneCli, RefusesToStartWhereNobodyCouldSeeIt) {
  // The drive option is valid, so the run gets past the option checks and stops at the missing
  // terminal, with status 1 instead of 2.
  const RunResult terminal = Run("--drive A=.");
  EXPECT_EQ(terminal.status, 1);
  EXPECT_EQ(terminal.err,
            "veltrane: needs a terminal on its standard input and output (or --frontend "
            "window)\n");

  // The display variables are removed so that a desktop session of the tester cannot supply a
  // window. Should the program start after all, timeout ends it after 20 seconds with a status
  // other than 1, and the test fails instead of hanging.
  const RunResult window = testing::RunInShell(
      work_.Path().string(),
      "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy timeout 20 '" +
          std::string(VELTRANE_PROGRAM) + "' --frontend window",
      work_);
  EXPECT_EQ(window.status, 1);
  EXPECT_EQ(window.err.rfind("veltrane: no display to open a window on", 0), 0U) << window.err;
  EXPECT_EQ(window.err.find('\n'), window.err.size() - 1) << "one line";
}

}  // namespace
}  // namespace veltrane::app
