// SPDX-License-Identifier: MIT
#include "platform/files/drive_map.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/runtime/runtime_error.h"
#include "support/temp_directory.h"

namespace veltrane::files {
namespace {

namespace fs = std::filesystem;
using runtime::ErrorCode;
using runtime::RuntimeError;

// A floppy copied to disk: upper-case names, a DATA directory beside a file "data", and two files
// whose names differ only in case.
class DriveMapTest : public ::testing::Test {
 protected:
  DriveMapTest() {
    fs::create_directories(dir_ / "FLOPPY" / "DATA");
    // EMPTY gives ResolveExisting a name that exists but is no ordinary file.
    fs::create_directories(dir_ / "FLOPPY" / "EMPTY");
    // "DATA/RUN1.DAT" needs the directory made above. The pairs DATA and data, Mixed.txt and
    // MIXED.TXT can exist side by side only on a file system that tells letter case apart.
    for (const char* name : {"VTCONS.CON", "DATA/RUN1.DAT", "Mixed.txt", "MIXED.TXT", "data"}) {
      dir_.Write(std::string("FLOPPY/") + name, "");
    }
    // The letter is given in lower case, while the tests use both "A:" and "a:", so the map has to
    // treat them as one drive.
    drives_.Map('a', dir_ / "FLOPPY");
    drives_.Map('C', dir_ / "MISSING");
    // A drive mapped to something that is not a directory has to fail like one whose directory is
    // missing.
    drives_.Map('D', dir_ / "FLOPPY" / "VTCONS.CON");
  }
  // The destructor body runs before the members are destroyed, so the process has left the
  // temporary directory by the time dir_ goes.
  ~DriveMapTest() override { fs::current_path(saved_cwd_); }

  // Initialised before the body of any test runs, so it holds the directory from before a test
  // changes it.
  fs::path saved_cwd_ = fs::current_path();
  veltrane::testing::TempDirectory dir_;
  DriveMap drives_;
};

TEST_F(DriveMapTest, FindsExistingNamesWhateverTheirCaseAndKeepsNewNamesAsGiven) {
  // A component followed by another must be a directory, so "data\\run1.dat" goes through DATA
  // although the file "data" has the exact spelling. For "mixed.Txt" neither candidate is exact,
  // and MIXED.TXT comes first because "I" (0x49) sorts before "i" (0x69). A new name keeps its own
  // spelling, but the directories before it take theirs from the disk.
  const struct {
    const char* dos_name;
    const char* host_path;  // below the test directory
  } cases[] = {
      {"A:vtcons.con", "FLOPPY/VTCONS.CON"},
      {"a:VTCONS.CON", "FLOPPY/VTCONS.CON"},
      {"A:\\DATA\\RUN1.DAT", "FLOPPY/DATA/RUN1.DAT"},
      {"A:data\\run1.dat", "FLOPPY/DATA/RUN1.DAT"},  // the directory, not the file "data"
      {"A:Data/Run1.Dat", "FLOPPY/DATA/RUN1.DAT"},
      {"A:Data", "FLOPPY/data"},            // the file, not the directory "DATA"
      {"A:Mixed.txt", "FLOPPY/Mixed.txt"},  // the exact spelling wins
      {"A:MIXED.TXT", "FLOPPY/MIXED.TXT"},
      {"A:mixed.Txt", "FLOPPY/MIXED.TXT"},  // no exact spelling: the first in byte order
      {"A:new.dat", "FLOPPY/new.dat"},
      {"A:data\\New.Dat", "FLOPPY/DATA/New.Dat"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dos_name);
    EXPECT_EQ(drives_.Resolve(c.dos_name), dir_ / c.host_path);
  }
}

TEST_F(DriveMapTest, NamesWithoutAMappedDriveAreInTheCurrentDirectory) {
  fs::current_path(dir_ / "FLOPPY");
  // B is not mapped in this fixture, so its name falls back to the current directory just as the
  // two without a letter do.
  for (const char* dos_name : {"data\\run1.dat", "\\DATA\\run1.dat", "B:DATA/RUN1.dat"}) {
    SCOPED_TRACE(dos_name);
    // The result may be spelled relative to the current directory, so the test compares the file
    // reached, not the path text.
    EXPECT_TRUE(fs::equivalent(drives_.Resolve(dos_name), dir_ / "FLOPPY/DATA/RUN1.DAT"));
  }
  // No such file exists, so fs::equivalent cannot be used and the spelling is compared.
  EXPECT_EQ(drives_.Resolve("new.dat"), fs::path(".") / "new.dat");
}

TEST_F(DriveMapTest, RefusesBadNamesAndMissingDrivesAndDirectories) {
  // A bad name is told apart from a missing place. An empty component, as in "A:DATA\\\\RUN1.DAT",
  // and a wildcard in a directory part are bad names. A missing directory below a working drive,
  // or a file used as a directory, is PathNotFound, but a drive whose own directory is unusable is
  // DiskNotReady.
  const struct {
    const char* dos_name;
    ErrorCode code;
  } cases[] = {
      {"", ErrorCode::BadFileName},
      {"A:", ErrorCode::BadFileName},
      {"A:DATA\\", ErrorCode::BadFileName},
      {"A:*.CON", ErrorCode::BadFileName},
      {"A:RUN?.DAT", ErrorCode::BadFileName},
      {"A:D*\\RUN1.DAT", ErrorCode::BadFileName},
      {"A:a|b", ErrorCode::BadFileName},
      {"A:a<b>", ErrorCode::BadFileName},
      {"A:\"x\"", ErrorCode::BadFileName},
      {"A:x\ty", ErrorCode::BadFileName},
      {"AB:FOO", ErrorCode::BadFileName},
      {"A:DATA\\\\RUN1.DAT", ErrorCode::BadFileName},
      {"A:NODIR\\X.DAT", ErrorCode::PathNotFound},
      {"A:DATA\\NODIR\\X.DAT", ErrorCode::PathNotFound},
      {"A:VTCONS.CON\\X.DAT", ErrorCode::PathNotFound},
      {"C:X.DAT", ErrorCode::DiskNotReady},
      {"c:\\X.DAT", ErrorCode::DiskNotReady},
      {"D:X.DAT", ErrorCode::DiskNotReady},  // mapped to a file
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dos_name);
    try {
      drives_.Resolve(c.dos_name);
      ADD_FAILURE() << "resolved";
    } catch (const RuntimeError& error) {
      // Comparing the whole text also shows that the error carries the standard message for its
      // code, with no detail added.
      EXPECT_EQ(error.Message(), runtime::MessageOf(c.code));
      // The error keeps the name exactly as given, lower-case drive letter included.
      EXPECT_EQ(error.File(), c.dos_name);
    }
  }
}

TEST_F(DriveMapTest, ResolveExistingWantsAnOrdinaryFile) {
  EXPECT_EQ(drives_.ResolveExisting("A:data\\RUN1.dat"), dir_ / "FLOPPY/DATA/RUN1.DAT");
  // Resolve accepts a new name, so the absence shows only here. "A:empty" does match EMPTY, but
  // that is a directory and counts as no file. A missing directory on the way still gives
  // PathNotFound.
  const struct {
    const char* dos_name;
    ErrorCode code;
  } cases[] = {
      {"A:NEW.DAT", ErrorCode::FileNotFound},
      {"A:empty", ErrorCode::FileNotFound},
      {"A:NODIR\\NEW.DAT", ErrorCode::PathNotFound},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dos_name);
    try {
      drives_.ResolveExisting(c.dos_name);
      ADD_FAILURE() << "resolved";
    } catch (const RuntimeError& error) {
      EXPECT_EQ(error.Code(), c.code);
      EXPECT_EQ(error.File(), c.dos_name);
    }
  }
}

// As at the root of a DOS drive, ".." at the top of a drive's directory goes nowhere; blanks at
// either end of a component were never part of a DOS name.
TEST_F(DriveMapTest, NoNameLeavesItsDrivesDirectory) {
  // In "A:DATA\\..\\..\\..\\RUN1.DAT" the first ".." undoes DATA and the other two find nothing
  // left to undo, which leaves FLOPPY/RUN1.DAT.
  const struct {
    const char* dos_name;
    const char* host_path;  // below the test directory
  } cases[] = {
      {"A:..\\..\\ESCAPED.DAT", "FLOPPY/ESCAPED.DAT"},
      {"A:../../ESCAPED.DAT", "FLOPPY/ESCAPED.DAT"},
      {"A:\\..\\VTCONS.CON", "FLOPPY/VTCONS.CON"},
      {"A:DATA\\..\\..\\..\\RUN1.DAT", "FLOPPY/RUN1.DAT"},
      {"A:DATA\\..\\DATA\\RUN1.DAT", "FLOPPY/DATA/RUN1.DAT"},
      {"A:.\\DATA\\.\\RUN1.DAT", "FLOPPY/DATA/RUN1.DAT"},
      {" A:RUN9.DAT", "FLOPPY/RUN9.DAT"},
      {"A: RUN9.DAT ", "FLOPPY/RUN9.DAT"},
      {"A: DATA \\ run1.dat", "FLOPPY/DATA/RUN1.DAT"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dos_name);
    EXPECT_EQ(drives_.Resolve(c.dos_name), dir_ / c.host_path);
  }
  // The parent of this directory is a real one, so a ".." that climbed would show as a different
  // path. The current directory is the top for names without a drive.
  fs::current_path(dir_ / "FLOPPY" / "DATA");
  EXPECT_EQ(drives_.Resolve("..\\RUN1.DAT"), fs::path(".") / "RUN1.DAT");
  // A name that ends in "." or ".." names a directory, and a blank one nothing at all.
  for (const char* dos_name : {"A:..", "A:DATA\\..", "A:.", "A:   ", "A:DATA\\  "}) {
    SCOPED_TRACE(dos_name);
    try {
      drives_.Resolve(dos_name);
      ADD_FAILURE() << "resolved";
    } catch (const RuntimeError& error) {
      EXPECT_EQ(error.Code(), ErrorCode::BadFileName);
    }
  }
}

TEST_F(DriveMapTest, DriveOptionMapsALetter) {
  // The lower-case letter has to answer to "B:" afterwards.
  drives_.MapFromOption("b=" + (dir_ / "FLOPPY" / "DATA").string());
  EXPECT_EQ(drives_.DriveDirectory('B'), dir_ / "FLOPPY" / "DATA");
  EXPECT_EQ(drives_.Resolve("B:run1.dat"), dir_ / "FLOPPY/DATA/RUN1.DAT");
  // A letter that was never mapped stands for the current directory.
  EXPECT_EQ(drives_.DriveDirectory('E'), fs::path("."));

  // Exactly one letter, then "=", then a path that is not empty: "A:/tmp" has the wrong separator
  // and "1=/tmp" no letter.
  for (const char* option : {"", "A", "A=", "AB=/tmp", "1=/tmp", "A:/tmp", "=/tmp"}) {
    SCOPED_TRACE(option);
    EXPECT_THROW(drives_.MapFromOption(option), std::invalid_argument);
  }
}

}  // namespace
}  // namespace veltrane::files
