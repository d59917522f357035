// SPDX-License-Identifier: MIT
// PNG files read back with libpng: size, pixels, names that are never overwritten, failures.
#include "platform/picture/png_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/runtime/runtime_error.h"
#include "read_png.h"
#include "support/temp_directory.h"

namespace veltrane::picture {
namespace {

namespace fs = std::filesystem;
using testing::ReadPng;

// Every EGA colour somewhere, the corners included.
Picture Colourful() {
  Picture picture;
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      // Bands 7 pixels wide and 5 high, each one colour on from its left and upper neighbour: (0,
      // 0) has colour 0, (7, 0) and (0, 5) both have colour 1. Rows or columns that are shifted or
      // lost change the pixels.
      picture.Set(x, y, kEgaColors[static_cast<std::size_t>((x / 7 + y / 5) % 16)]);
    }
  }
  // The last pixel has three different channel values, so a swapped channel order or a lost end of
  // the data would show.
  picture.Set(639, 349, {1, 2, 3});
  return picture;
}

class PngFile : public ::testing::Test {
 protected:
  veltrane::testing::TempDirectory dir_;
};

TEST_F(PngFile, HoldsThePictureAt640By350WithEveryPixel) {
  const Picture picture = Colourful();
  WritePng(picture, dir_ / "screen.png");
  const Picture back = ReadPng(dir_ / "screen.png");
  EXPECT_EQ(back.width, 640);
  EXPECT_EQ(back.height, 350);
  EXPECT_TRUE(back.rgb == picture.rgb);
  EXPECT_EQ(dir_.Listing(), std::vector<std::string>{"screen.png"});  // no temporary file left
}

TEST_F(PngFile, ReplacesAFileOfTheName) {
  dir_.Write("screen.png", "old");
  WritePng(Colourful(), dir_ / "screen.png");
  EXPECT_TRUE(ReadPng(dir_ / "screen.png").rgb == Colourful().rgb);
}

// As every output: the link stays a link, the file it names keeps its permission bits.
TEST_F(PngFile, AReplacedFileKeepsItsLinkAndItsPermissions) {
  dir_.Write("real.png", "old");
  // Mode 0640, which differs from the 0644 a new file gets under the common umask 022.
  fs::permissions(dir_ / "real.png",
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  // The target is relative, so it is resolved in the link's own directory.
  fs::create_symlink("real.png", dir_ / "screen.png");
  WritePng(Colourful(), dir_ / "screen.png");
  EXPECT_TRUE(fs::is_symlink(dir_ / "screen.png"));
  EXPECT_TRUE(ReadPng(dir_ / "real.png").rgb == Colourful().rgb);
  EXPECT_EQ(fs::status(dir_ / "real.png").permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(PngFile, ANewFileGetsTheUmasksPermissions) {
  // The umask belongs to the whole process, so it is put back before the checks. A new file's 0666
  // without the bits of 027 leaves 0640.
  const mode_t saved = ::umask(027);
  WritePng(Picture(), dir_ / "screen.png");
  ::umask(saved);
  EXPECT_EQ(fs::status(dir_ / "screen.png").permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(PngFile, NewPicturesCountOnInsteadOfReplacing) {
  // With shot-2.png taken beforehand, the first picture gets the plain name and the second has to
  // pass over 2 to reach 3.
  dir_.Write("shot-2.png", "someone's");
  EXPECT_EQ(WriteNewPng(Picture(), dir_.Path(), "shot"), dir_ / "shot.png");
  EXPECT_EQ(WriteNewPng(Colourful(), dir_.Path(), "shot"), dir_ / "shot-3.png");
  EXPECT_EQ(dir_.Read("shot-2.png"), "someone's");
  EXPECT_TRUE(ReadPng(dir_ / "shot.png").rgb == Picture().rgb);
  EXPECT_TRUE(ReadPng(dir_ / "shot-3.png").rgb == Colourful().rgb);
  // Byte order puts '-' (0x2D) before '.' (0x2E), so the plain name comes last.
  EXPECT_EQ(dir_.Listing(), (std::vector<std::string>{"shot-2.png", "shot-3.png", "shot.png"}));
}

TEST_F(PngFile, AMissingDirectoryIsPathNotFound) {
  const fs::path missing = dir_ / "no such directory";
  for (const bool counted : {false, true}) {
    SCOPED_TRACE(counted ? "WriteNewPng" : "WritePng");
    try {
      // Both arms of the conditional must be void, hence the cast that discards the path
      // WriteNewPng returns.
      counted ? static_cast<void>(WriteNewPng(Picture(), missing, "shot"))
              : WritePng(Picture(), missing / "shot.png");
      ADD_FAILURE() << "written";
    } catch (const runtime::RuntimeError& error) {
      EXPECT_EQ(error.Code(), runtime::ErrorCode::PathNotFound);
      // The same text serves both functions, since WriteNewPng names its first candidate, shot.png
      // without a number.
      EXPECT_EQ(error.what(), "veltrane: the picture " + (missing / "shot.png").string() +
                                  " cannot be written: Path not found");
    }
  }
}

}  // namespace
}  // namespace veltrane::picture
