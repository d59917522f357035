// SPDX-License-Identifier: MIT
// The notice line: a notice until the next key, the status otherwise, and its text as a title.
#include "platform/frontend/notice_line.h"

#include <gtest/gtest.h>

namespace veltrane::frontend {
namespace {

// A status set while a notice stands is stored, not lost: Dismiss brings back the newest one, not
// the "hint" that the notice covered.
TEST(NoticeLine, ANoticeStandsUntilAKeyThenTheStatusComesBack) {
  NoticeLine line;
  line.Status("hint");
  EXPECT_EQ(line.Text(), "hint");
  line.Notice("saved MYRIG.CON");
  // The version stands for the text on view: it must stay the same while a hidden status changes,
  // and differ once the text does.
  const auto noticed = line.Version();
  line.Status("RUN1.DAT  record 7 of 9");
  EXPECT_EQ(line.Text(), "saved MYRIG.CON") << "a status does not push the notice away";
  EXPECT_EQ(line.Version(), noticed);
  line.Dismiss();
  EXPECT_EQ(line.Text(), "RUN1.DAT  record 7 of 9");
  EXPECT_NE(line.Version(), noticed);
}

// A recording's record count stays in view whatever is noticed, and moves while the notice stands.
TEST(NoticeLine, TheStatussKeptPartStaysInFrontOfEveryNotice) {
  NoticeLine line;
  // The first argument is the part that stays beside a notice, the second the part a notice
  // replaces. Without a notice the two are simply joined.
  line.Status(StatusWithKeptPart("recording RUN1.DAT  7 records written, 5 synced",
                                 "  constants VTCONS.CON"));
  EXPECT_EQ(line.Text(), "recording RUN1.DAT  7 records written, 5 synced  constants VTCONS.CON");
  line.Notice("ALARM ch13 TCELL = 1.72 K (high 1.7)");
  EXPECT_EQ(
      line.Text(),
      "recording RUN1.DAT  7 records written, 5 synced  ALARM ch13 TCELL = 1.72 K (high 1.7)");
  const auto shown = line.Version();
  line.Status(StatusWithKeptPart("recording RUN1.DAT  8 records written, 5 synced", "  constants"));
  EXPECT_EQ(
      line.Text(),
      "recording RUN1.DAT  8 records written, 5 synced  ALARM ch13 TCELL = 1.72 K (high 1.7)");
  EXPECT_NE(line.Version(), shown);
  // Only the replaceable part differs here, so the version stays one above `shown`, the step that
  // record 8 caused.
  line.Status(StatusWithKeptPart("recording RUN1.DAT  8 records written, 5 synced", "  other"));
  EXPECT_EQ(line.Version(), shown + 1) << "a change behind the notice is not drawn";
  line.Dismiss();
  EXPECT_EQ(line.Text(), "recording RUN1.DAT  8 records written, 5 synced  other");
  // The tab is dropped with no blank put in its place.
  EXPECT_EQ(ShownStatus("a\tb"), "ab");
}

TEST(NoticeLine, TitlesNameTheProgramOnceAndCarryNoControlCharacters) {
  EXPECT_EQ(TitleText(""), "veltrane");
  EXPECT_EQ(TitleText("saved A.CON"), "veltrane: saved A.CON");
  EXPECT_EQ(TitleText("veltrane: screen saved as x.png"), "veltrane: screen saved as x.png");
  // ESC and BEL each become a blank; left in, they could start or end a control sequence inside
  // the title.
  EXPECT_EQ(TitleText("a\x1b]0;b\ac"), "veltrane: a ]0;b c");
}

}  // namespace
}  // namespace veltrane::frontend
