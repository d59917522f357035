// SPDX-License-Identifier: MIT
// The ./run script in a tree of its own: a stand-in cmake on PATH (stand_in_cmake.sh) "builds" a
// stand-in program that tells where it runs, so the script's own steps are seen without a build.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/shell_run.h"
#include "support/temp_directory.h"

namespace veltrane::testing {
namespace {

namespace fs = std::filesystem;

class RunScript : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(tree_ / "scripts");
    fs::create_directories(tree_ / "examples");
    fs::create_directories(tools_ / "bin");
    fs::copy_file(fs::path(VELTRANE_SOURCE_DIR) / "run", tree_ / "run");
    // Succeeds at once, so that no test installs anything on the machine.
    Executable(tree_ / "scripts" / "install-deps.sh", "#!/bin/sh\nexit 0\n");
    fs::copy_file(fs::path(VELTRANE_SOURCE_DIR) / "tests/e2e/stand_in_cmake.sh",
                  tools_ / "bin" / "cmake");
    Write(tree_ / "examples" / "VTCONS.CON", "sample\r\n");
  }
  // Binary mode keeps "\r\n" as given. The temporary stream closes at the end of the statement, so
  // the file is complete on return.
  static void Write(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
  }
  static void Executable(const fs::path& path, const std::string& text) {
    Write(path, text);
    fs::permissions(path, fs::perms::owner_all, fs::perm_options::add);
  }
  RunResult Run() const {
    return RunInShell(tree_.Path().string(),
                      "PATH='" + (tools_ / "bin").string() + "':\"$PATH\" ./run --version",
                      capture_);
  }

  TempDirectory tree_;
  TempDirectory tools_;
  TempDirectory capture_;
};

TEST_F(RunScript, ShowsTheFirstBuildAndRunsInAWorkingCopyOfTheSamples) {
  const RunResult first = Run();
  ASSERT_EQ(first.status, 0) << first.err;
  EXPECT_NE(first.out.find("Building veltrane for its first start"), std::string::npos)
      << first.out;
  // Each carriage return redraws the percentage in place; only the last one ends with a newline.
  EXPECT_NE(first.out.find("\r  40 %\r  100 %\n"), std::string::npos) << first.out;
  // Resolves symbolic links, because the program reports its real directory; throws if the rig was
  // not made.
  const fs::path rig = fs::canonical(tree_ / "build" / "rig");
  EXPECT_NE(first.out.find("ran in " + rig.string() + " with --version"), std::string::npos)
      << first.out;
  EXPECT_TRUE(fs::exists(rig / "VTCONS.CON"));
  // SetUp writes no SAVED.CON, so it comes from the run and shows which directory the program
  // writes to.
  EXPECT_TRUE(fs::exists(rig / "SAVED.CON"));
  EXPECT_FALSE(fs::exists(tree_ / "examples" / "SAVED.CON")) << "the samples stay as they are";

  // Differs from the sample text, so a second start that copied the samples again would be
  // noticed.
  Write(rig / "VTCONS.CON", "the operator's own\r\n");
  const RunResult second = Run();
  ASSERT_EQ(second.status, 0) << second.err;
  EXPECT_EQ(second.out.find("Building"), std::string::npos) << second.out;
  EXPECT_EQ(second.out.find('%'), std::string::npos) << second.out;
  std::ifstream kept(rig / "VTCONS.CON");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "the operator's own\r\n");
}

TEST_F(RunScript, AFailedBuildShowsItsOutputAndStops) {
  Write(tree_ / "BROKEN", "");
  const RunResult result = Run();
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.err.find("main.cpp:1: error: broken"), std::string::npos) << result.err;
  // The program must not start after a failed build.
  EXPECT_EQ(result.out.find("ran in"), std::string::npos);
}

}  // namespace
}  // namespace veltrane::testing
