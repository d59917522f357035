// SPDX-License-Identifier: MIT
#include "platform/files/directory_search.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>

#include "platform/runtime/runtime_error.h"
#include "support/temp_directory.h"

namespace veltrane::files {
namespace {

namespace fs = std::filesystem;
using runtime::ErrorCode;
using runtime::RuntimeError;
using Names = std::vector<std::string>;

// Checks wildcard matching on its own first, then the file search that applies it to real
// directories. The fixture maps one drive letter to a fresh directory and another to a path that
// does not exist. Each search test fills the directory, searches through the drive map and
// compares the names, or the error, with what it expects.
TEST(MatchesWildcard, MatchesLikeTheDosDirectorySearch) {
  // A "?" takes exactly one character, so "RUN?.DAT" matches RUN1.DAT but neither RUN.DAT nor
  // RUN12.DAT. A "*" must be able to run past an early match: for AXXCXXC and "A*C" it has to take
  // "XXCXX", not stop before the first C. A name without a dot still matches "*.*" and "FOO.*",
  // yet CON does not match "*.CON".
  const struct {
    const char* name;
    const char* pattern;
    bool matches;
  } cases[] = {
      {"VTCONS.CON", "*.CON", true},
      {"vtcons.con", "*.CON", true},
      {"VTCONS.CON", "*.con", true},
      {"A.B.CON", "*.CON", true},
      {"VTCONS.CONX", "*.CON", false},
      {"CON", "*.CON", false},
      {".CON", "*.CON", true},
      {"README", "*.*", true},
      {"RUN1.DAT", "*.*", true},
      {"FOO", "FOO.*", true},
      {"FOO.BAR", "FOO.*", true},
      {"FOOBAR", "FOO.*", false},
      {"RUN1.DAT", "RUN?.DAT", true},
      {"RUN12.DAT", "RUN?.DAT", false},
      {"RUN.DAT", "RUN?.DAT", false},
      {"AXXCXXC", "A*C", true},
      {"AC", "A*C", true},
      {"AXXCXXD", "A*C", false},
      {"VTCONS.CON", "VTCONS.CON", true},
      {"X", "", false},
      {"ABC", "A**C", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " ~ " + c.pattern);
    EXPECT_EQ(MatchesWildcard(c.name, c.pattern), c.matches);
  }
}

class FindFilesTest : public ::testing::Test {
 protected:
  FindFilesTest() {
    drives_.Map('B', dir_.Path());
    drives_.Map('C', dir_ / "MISSING");
  }

  // The visible regular files of a directory, in the order the directory itself gives them.
  static Names DirectoryOrder(const fs::path& directory) {
    Names names;
    // The iteration order is unspecified, so the expected list has to be read from the same
    // directory after its last change.
    for (const auto& entry : fs::directory_iterator(directory)) {
      const std::string name = entry.path().filename();
      if (entry.is_regular_file() && name.front() != '.') names.push_back(name);
    }
    return names;
  }

  veltrane::testing::TempDirectory dir_;
  DriveMap drives_;
};

TEST_F(FindFilesTest, GivesTheMatchingOrdinaryFilesInDirectoryOrder) {
  for (int i = 0; i < 20; ++i) dir_.Write("RUN" + std::to_string(i) + ".CON", "");
  dir_.Write("lower.con", "");
  dir_.Write("RUN1.CONX", "");
  dir_.Write(".HIDDEN.CON", "");
  fs::create_directory(dir_ / "DIR.CON");
  // The link ends in .CON too, but is_regular_file follows it to a directory, so neither side may
  // list it.
  fs::create_symlink("DIR.CON", dir_ / "LINKDIR.CON");
  ASSERT_EQ(::mkfifo((dir_ / "PIPE.CON").c_str(), 0600), 0);

  Names expected = DirectoryOrder(dir_.Path());
  std::erase(expected, "RUN1.CONX");
  // Twenty RUN files and lower.con remain.
  ASSERT_EQ(expected.size(), 21U);
  // If the directory happened to give sorted names, a search that sorts its results would pass
  // unnoticed.
  ASSERT_FALSE(std::is_sorted(expected.begin(), expected.end()))
      << "the directory gives sorted names";
  EXPECT_EQ(FindFiles(drives_, "B:*.con"), expected);
}

TEST_F(FindFilesTest, SearchesTheDirectoryThePatternNames) {
  // Data is the only entry at the top, so "B:*.*" finds nothing, while "B:DATA\\*.*" has to match
  // its name without regard to case.
  fs::create_directory(dir_ / "Data");
  for (const char* name : {"RUN1.DAT", "run2.dat", "NOTES"})
    dir_.Write(std::string("Data/") + name, "");
  const struct {
    const char* pattern;
    Names names;  // sorted here; the search gives directory order
  } cases[] = {
      {"B:DATA\\*.DAT", {"RUN1.DAT", "run2.dat"}},
      {"b:\\data/RUN?.dat", {"RUN1.DAT", "run2.dat"}},
      {"B:DATA\\*.*", {"NOTES", "RUN1.DAT", "run2.dat"}},
      {"B:DATA\\*.CON", {}},
      {"B:*.*", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pattern);
    Names found = FindFiles(drives_, c.pattern);
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, c.names);
  }
}

TEST_F(FindFilesTest, AMissingDriveOrDirectoryIsAnError) {
  const struct {
    const char* pattern;
    ErrorCode code;
  } cases[] = {
      {"C:*.CON", ErrorCode::DiskNotReady},
      {"B:NODIR\\*.CON", ErrorCode::PathNotFound},
      {"B:*\\*.CON", ErrorCode::BadFileName},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pattern);
    try {
      // Only an exception counts here: an empty result would hide that nothing could be searched.
      FindFiles(drives_, c.pattern);
      ADD_FAILURE() << "searched";
    } catch (const RuntimeError& error) {
      EXPECT_EQ(error.Code(), c.code);
      EXPECT_EQ(error.File(), c.pattern);
    }
  }
}

}  // namespace
}  // namespace veltrane::files
