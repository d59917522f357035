// SPDX-License-Identifier: MIT
// F12 on a machine: a picture of the screen in the current directory and a notice of where, never
// a key for the program, whichever way the program reads.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "installed_fonts.h"
#include "platform/files/drive_map.h"
#include "platform/frontend/headless/headless_front_end.h"
#include "platform/machine/machine.h"
#include "platform/picture/pc_fonts.h"
#include "platform/picture/screen_picture.h"
#include "read_png.h"
#include "support/temp_directory.h"

namespace veltrane::picture {
namespace {

namespace fs = std::filesystem;
using frontend::Event;

// Runs a machine on the headless front-end, queues F12 among ordinary keys and checks what it
// leaves behind: a PNG in the current directory, or a notice of why there is none. Each test
// builds an F12Rig, which moves the whole process into a temporary directory; the queued keys take
// effect when the program reads. File names come from the front-end's clock, which starts at
// 08:00:00 on 1 June 1992, so the tests can spell them out. The ports read 0 and swallow writes,
// as no hardware takes part.
class NoBoard final : public io::PortIo {
 public:
  std::uint8_t In(std::uint16_t) override { return 0; }
  void Out(std::uint16_t, std::uint8_t) override {}
};

// A machine on the headless front-end working in a directory of its own.
struct F12Rig {
  // Members are initialised before this body runs, so saved_cwd already holds the directory from
  // before the change.
  F12Rig() { fs::current_path(dir.Path()); }
  // The body runs before the members are destroyed, so the process has left the temporary
  // directory by the time `dir` goes.
  ~F12Rig() { fs::current_path(saved_cwd); }
  // Asks the system rather than `dir`, because current_path gives the path with symbolic links
  // resolved, which may be spelled differently.
  fs::path Here() const { return fs::current_path(); }

  veltrane::testing::TempDirectory dir;
  fs::path saved_cwd = fs::current_path();
  frontend::headless::HeadlessFrontEnd front_end;
  NoBoard ports;
  files::DriveMap drives;
  // Declared last because it is built from the members above, and members are initialised in order
  // of declaration.
  machine::Machine machine{front_end, front_end.Clock(), ports, drives};
};

Event F12() { return Event::Extended(frontend::scan::kF12); }

class F12Key : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip in SetUp also keeps the test's body from running, so LoadPcFonts is not reached
    // without the fonts.
    if (!testing::PcFontsInstalled()) GTEST_SKIP() << kFontsMissing;
  }
};

TEST_F(F12Key, SavesThePictureAndTheProgramReadsTheNextKey) {
  const struct {
    const char* name;
    // Brings the three results, a string, an optional and an Event, to one type; at(0) throws on
    // an empty string, which fails the test.
    std::function<Event(machine::Machine&)> read;
  } reads[] = {
      {"InKey",
       [](machine::Machine& m) { return Event::Char(static_cast<std::uint8_t>(m.InKey().at(0))); }},
      {"Poll", [](machine::Machine& m) { return m.Poll().value_or(Event{}); }},
      {"Wait", [](machine::Machine& m) { return m.Wait(); }},
  };
  for (const auto& read : reads) {
    SCOPED_TRACE(read.name);
    // A new rig for each reader starts the clock and the directory afresh, so the picture has the
    // same name each time, without a "-2".
    F12Rig rig;
    rig.front_end.Key(F12()).Key(Event::Char('x'));
    EXPECT_EQ(read.read(rig.machine), Event::Char('x'));
    const fs::path saved = rig.Here() / "veltrane-19920601-080000.png";
    EXPECT_EQ(rig.front_end.Notices(),
              std::vector<std::string>{"veltrane: screen saved as " + saved.string()});
    const Picture picture = testing::ReadPng(saved);
    EXPECT_EQ(picture.width, 640);
    EXPECT_EQ(picture.height, 350);
  }
}

TEST_F(F12Key, ThePictureIsTheScreenAsItIs) {
  F12Rig rig;
  rig.machine.Screen().SetMode(screen::Mode::GraphicsColor);
  rig.machine.Screen().PutText(1, 1, "Sc  1.000", 13, 0);
  rig.machine.Screen().SetPixel(300, 249, 2);
  rig.front_end.Key(F12());
  // This read is what makes F12 take effect; nothing is queued behind it, so the string is empty.
  EXPECT_EQ(rig.machine.InKey(), "");
  const Picture expected = RenderScreen(rig.machine.Screen(), LoadPcFonts());
  EXPECT_TRUE(testing::ReadPng(rig.Here() / "veltrane-19920601-080000.png").rgb == expected.rgb);
}

TEST_F(F12Key, PicturesWithinOneSecondAreCountedOnLaterOnesNamedAfterTheirTime) {
  F12Rig rig;
  rig.front_end.Key(F12()).Key(F12()).Advance(61).Key(F12()).Key(Event::Char('x'));
  EXPECT_EQ(rig.machine.InKey(), "");  // the third is not due yet
  // 61 seconds after 08:00:00 is 08:01:01, the time in the third name.
  rig.front_end.Clock().SleepUntil(61);
  EXPECT_EQ(rig.machine.InKey(), "x");
  for (const char* name : {"veltrane-19920601-080000.png", "veltrane-19920601-080000-2.png",
                           "veltrane-19920601-080101.png"}) {
    EXPECT_TRUE(fs::exists(rig.dir / name)) << name;
  }
  EXPECT_EQ(rig.front_end.Notices().size(), 3u);
}

TEST_F(F12Key, AFailureIsANoticeAndTheProgramGoesOn) {
  F12Rig rig;
  fs::create_directory(rig.dir / "gone");
  fs::current_path(rig.dir / "gone");
  // Linux lets a process's current directory be removed; its full path can then no longer be
  // found, hence the "./" in the notice.
  fs::remove(rig.dir / "gone");
  rig.front_end.Key(F12()).Key(Event::Char('x'));
  EXPECT_EQ(rig.machine.InKey(), "x");
  EXPECT_EQ(rig.front_end.Notices(),
            std::vector<std::string>{"veltrane: the picture ./veltrane-19920601-080000.png "
                                     "cannot be written: Path not found"});
}

// /sys refuses new files even to root, as the installed sample rig does to an operator.
TEST_F(F12Key, ADirectoryThatCannotBeWrittenGetsTheAdviceWhereToWork) {
  F12Rig rig;
  fs::current_path("/sys");
  rig.front_end.Key(F12()).Key(Event::Char('x'));
  EXPECT_EQ(rig.machine.InKey(), "x");
  EXPECT_EQ(rig.front_end.Notices(),
            std::vector<std::string>{
                "veltrane: the picture /sys/veltrane-19920601-080000.png cannot be written: "
                "Permission denied; start veltrane in a copy of this directory (cp -r /sys ~/rig) "
                "or from the desktop entry, which works in ~/veltrane"});
}

}  // namespace
}  // namespace veltrane::picture
