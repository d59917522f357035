// SPDX-License-Identifier: MIT
// Command-line names found in another letter case, as the program finds its DOS names.
#include "platform/files/host_name.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/runtime/runtime_error.h"
#include "support/temp_directory.h"

namespace veltrane::files {
namespace {

using runtime::RuntimeError;

TEST(FindExistingPath, TakesTheExactNameOrTheOneOtherCaseMatch) {
  testing::TempDirectory dir;
  std::filesystem::create_directory(dir / "Data");
  dir.Write("Data/VTCONS.CON", "c");
  dir.Write("Data/RUN1.DAT", "1");
  dir.Write("Data/run1.dat", "2");
  std::filesystem::create_symlink("gone.dat", dir / "Data/LINK.DAT");
  const struct {
    std::string name;
    std::string found;  // relative to the directory; empty: refused
    std::string error;
  } cases[] = {
      {"Data/VTCONS.CON", "Data/VTCONS.CON", ""},
      {"Data/vtcons.con", "Data/VTCONS.CON", ""},
      {"data/Vtcons.Con", "Data/VTCONS.CON", ""},
      {"Data/run1.dat", "Data/run1.dat", ""},  // the exact name wins over other matches
      {"Data/Run1.Dat", "",
       ": no file has this exact name, and several differ from it only in letter case: RUN1.DAT, "
       "run1.dat"},
      {"Data/NONE.CON", "", ": File not found"},
      {"Data/LINK.DAT", "", ": File not found"},  // a link to nothing
      {"Data/link.dat", "", ": File not found"},
      {"Nowhere/VTCONS.CON", "", ": File not found"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string name = (dir / c.name).string();
    try {
      EXPECT_EQ(FindExistingPath(name, name), dir / c.found);
      EXPECT_NE(c.found, "");
    } catch (const RuntimeError& error) {
      EXPECT_EQ(c.found, "");
      EXPECT_EQ(error.Located().rfind(name + c.error, 0), 0U) << error.Located();
    }
  }
}

}  // namespace
}  // namespace veltrane::files
