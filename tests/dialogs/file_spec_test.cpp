// SPDX-License-Identifier: MIT
// Checking a typed file specification: the base name it gives, and the alert for one that cannot
// be a DOS name.
#include <gtest/gtest.h>

#include <string>

#include "dialogs/entry_dialogs.h"
#include "platform/screen/screen_text.h"
#include "platform/ui/queued_events.h"

namespace veltrane::testing {
namespace {

constexpr const char* kRefusal = "You didn't enter a valid file specification.";

struct SpecCase {
  const char* spec;
  bool accepted;
  const char* base;
  const char* ext;
};

const SpecCase kSpecs[] = {
    {"RIG1", true, "RIG1", ""},
    {"rig1.con", true, "rig1", "con"},
    {"A:RUN1.DAT", true, "A:RUN1", "DAT"},
    {"B:\\RUN1", true, "B:\\RUN1", ""},
    {"DATAFILE.DAT", true, "DATAFILE", "DAT"},
    {".", true, "", ""},
    {"A.B.C", true, "A", "B.C"},
    {"DATAFILE1", false, "", ""},
    {"A:RUN12345", false, "", ""},
    {"", false, "", ""},
    {"RUN.DATA", false, "", ""},
};

class SplitFileSpecTest : public ::testing::Test {
 protected:
  screen::Screen screen_;
  ui::testing::QueuedEvents events_;
  ui::Toolkit toolkit_{screen_, events_};
};

TEST_F(SplitFileSpecTest, GivesTheBaseOrRefusesWithTheAlert) {
  for (const SpecCase& test : kSpecs) {
    SCOPED_TRACE(std::string("\"") + test.spec + "\"");
    bool alerted = false;
    if (!test.accepted) {
      // A refusal waits for the alert to be dismissed; an acceptance asks nothing, so a stray
      // alert would find no key and fail.
      events_.Inspect([&] {
        alerted = true;
        EXPECT_NE(screen::ScreenText(screen_).find(kRefusal), std::string::npos)
            << screen::ScreenText(screen_);
        EXPECT_NE(screen::RowUtf8(screen_, 12).find("[ OK ]"), std::string::npos);
      });
      events_.Add(ui::testing::kEnter);
    }
    std::string base = "old";
    std::string ext = "old";
    dialogs::SplitFileSpec(toolkit_, test.spec, base, ext);
    EXPECT_EQ(alerted, !test.accepted);
    EXPECT_EQ(base, test.base);
    if (test.accepted) {
      EXPECT_EQ(ext, test.ext);
    }
    EXPECT_EQ(events_.Left(), 0U);
  }
}

// The alert replaces an entry window that is still open, and leaves the screen as it was under it.
TEST_F(SplitFileSpecTest, ARefusalClosesAnOpenEntryWindowFirst) {
  const std::string before = screen::ScreenText(screen_);
  toolkit_.UiWindowCreate(1, 8, 20, 13, 70, {{0, 7}, {0, 7}, 15});
  toolkit_.UiWindowText(1, 2, 2, "Enter File Name", ui::PrintMode::Wrap);
  // The window's top row lies above the alert's frame.
  events_.Inspect([&] { EXPECT_EQ(screen::RowUtf8(screen_, 7), std::string(80, ' ')); });
  events_.Add(ui::testing::kEnter);
  std::string base;
  std::string ext;
  dialogs::SplitFileSpec(toolkit_, "TOOLONGNAME", base, ext);
  EXPECT_EQ(base, "");
  EXPECT_EQ(screen::ScreenText(screen_), before);
}

}  // namespace
}  // namespace veltrane::testing
