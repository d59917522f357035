// SPDX-License-Identifier: MIT
// The channel setup command: the channel list, which outcome of each window stores what, the plot
// window and colour chooser behind "PLOT", and the window as it stands on the screen.
#include "channels/dialogs/channel_setup_dialog.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "dialog_script.h"
#include "platform/screen/screen_text.h"
#include "platform/ui/golden.h"

namespace veltrane::channels {
namespace {

using namespace ui::testing;  // NOLINT: the key shorthands
using testing::Pick;
using testing::Replace;
using testing::RowShown;
using testing::Tabs;
using testing::Then;

// Scripts the setup command with queued keys and clicks and compares the whole table with a copy
// that has just the expected change, so a stray store to another channel or field fails too.
// Scripts are queued before the command is called, because it runs to its end inside that one
// call; screen checks are queued among the keys and run when their turn comes. PLOT opens a second
// window and then the colour list, and what an earlier window stored stays even if a later one is
// cancelled.
constexpr int kChannel = 5;
// A colour's index is the number stored in PlotColor, while the list position counts from 1:
// Pick(3) takes Green and stores 2.
constexpr std::array<const char*, 16> kColours = {
    "Black",     "Blue",          "Green",  "Cyan",       "Red",         "Magenta",
    "Brown",     "Grey",          "Dark",   "Light Blue", "Light Green", "Light Cyan",
    "Light Red", "Light Magenta", "Yellow", "White"};

// The list chooser's lines are screen rows 6-17 from column 33.
std::string ListLine(const screen::Screen& screen, int line) {
  return screen.RowText(5 + line).substr(32, 15);
}

struct SetupCase {
  const char* name;
  std::vector<Event> keys;
  std::function<void(ChannelRecord&)> change;  // what the command does to channel 5
};

// Channel 5 holds an offset of nine significant digits, which its field shows rounded to seven.
class ChannelSetupTest : public ::testing::Test {
 protected:
  ChannelSetupTest() {
    // Apart from the two spare slots the values are nonzero, so a field wrongly cleared shows in
    // the comparison.
    table_[kChannel] = {"TIN", "Inlet water", 0.123456789F, 20.0F, 1.5F, 2.0F, 4.0F, 7.0F, 0, 0};
    table_[0].ShortSymbolName = "TOUT";
    table_[12].ShortSymbolName = "FLOW";
    table_[71].ShortSymbolName = "POWER";
  }
  // Picks channel 5, then runs the command through `keys`.
  void Edit(const std::vector<Event>& keys) {
    // List positions count from 1, so channel 5 is the sixth entry.
    events_.Add(Pick(kChannel + 1)).Add(keys);
    EditChannelSetup(ui_, table_, kColours);
  }
  // Each case from the same table: it stores its change to channel 5 and closes every window.
  void ExpectEachStores(const std::vector<SetupCase>& cases) {
    const ChannelTable before = table_;
    for (const SetupCase& c : cases) {
      SCOPED_TRACE(c.name);
      // Starting afresh keeps one case's stores out of the next.
      table_ = before;
      Edit(c.keys);
      ChannelTable expected = before;
      c.change(expected[kChannel]);
      EXPECT_EQ(table_, expected);
      // Events left over would mean that the command ended before the script did.
      EXPECT_EQ(events_.Left(), 0U);
      EXPECT_EQ(screen::ScreenText(screen_), std::string(25, '\n'));  // every window closed
    }
  }

  screen::Screen screen_;
  QueuedEvents events_;
  ui::Toolkit ui_{screen_, events_};
  ChannelTable table_;
};

// What "OK" or "PLOT" stores when nothing was edited: the fields' display texts read back.
void RoundTripped(ChannelRecord& record) { record.OffsetVolts = 0.1234568F; }

// Focus starts on PLOT and Tab goes round seven stops: short name, long name, offset, scale, OK,
// CANCEL and back to PLOT. So Tabs(1) is the short name and Tabs(6) is CANCEL. OK and PLOT store
// the offset as its field shows it even when it was not edited, which is why RoundTripped is part
// of the expected result wherever something is stored.
TEST_F(ChannelSetupTest, WhatEachWayOutStores) {
  const auto none = [](ChannelRecord&) {};
  const std::vector<SetupCase> cases = {
      {"Enter at once acts as PLOT; Escape in the plot window keeps its stores",
       {kEnter, kEscape},
       RoundTripped},
      {"Tab from PLOT reaches field 1, four more reach OK",
       Then({Tabs(1), {Key('X')}, Tabs(4), {kEnter}}),
       [](ChannelRecord& r) {
         RoundTripped(r);
         r.ShortSymbolName = "TINX";
       }},
      {"five Tabs from field 1 reach CANCEL", Then({Tabs(1), {Key('X')}, Tabs(5), {kEnter}}), none},
      {"Space on OK ends the window as OK", Then({Tabs(2), {Key('s')}, Tabs(3), {kSpace}}),
       [](ChannelRecord& r) {
         RoundTripped(r);
         r.LongSymbolName = "Inlet waters";
       }},
      {"Space on CANCEL and on PLOT does nothing",
       Then({Tabs(6), {kSpace}, Tabs(1), {kSpace, kEscape}}), none},
      {"Enter in a field stores nothing", Then({Tabs(3), Replace("9"), {kEnter}}), none},
      {"Escape stores nothing after edits", Then({Tabs(1), {Key('X'), kTab, Key('Y'), kEscape}}),
       none},
      {"a click on a field moves the focus to field 1",
       {Event::ClickAt(11, 30), Key('X'), kTab, kTab, kTab, kTab, kEnter},
       [](ChannelRecord& r) {
         RoundTripped(r);
         // The click is on the offset field's row, yet the X goes to the short name; four Tabs
         // from there reach OK.
         r.ShortSymbolName = "TINX";
       }},
      {"a click on CANCEL acts as CANCEL wherever the focus is", {Event::ClickAt(18, 36)}, none},
      {"a click on OK after an edit acts as OK",
       {kTab, Key('X'), Event::ClickAt(18, 16)},
       [](ChannelRecord& r) {
         RoundTripped(r);
         r.ShortSymbolName = "TINX";
       }},
      {"the name fields refuse the double quote",
       Then({Tabs(1), {Key('"'), Key('A'), kTab, Key('"')}, Tabs(3), {kEnter}}),
       [](ChannelRecord& r) {
         RoundTripped(r);
         // The A typed after the refused quote lands at the end of TIN, and the quote typed in the
         // long name leaves that unchanged. The constants writer refuses a name that holds a
         // quote.
         r.ShortSymbolName = "TINA";
       }},
  };
  ExpectEachStores(cases);
  // The bell count runs on over all the cases, and the two refused quotes in the last one account
  // for it; Space on a button that ignores it stays silent.
  EXPECT_EQ(events_.Bells(), 2);
}

struct NumberCase {
  const char* text;
  float stored;
};

// Reading skips blanks, even between digits, and stops at the first character that cannot belong
// to the number: "2.5 V" gives 2.5 and "1 000" gives 1000. Text that does not begin with a number
// gives 0. Three Tabs from PLOT reach the offset field and two more reach OK.
TEST_F(ChannelSetupTest, OffsetTextReadsAsANumber) {
  const std::vector<NumberCase> cases = {
      {"  -0.5", -0.5F}, {"2.5 V", 2.5F}, {"abc", 0.0F}, {"", 0.0F}, {"1 000", 1000.0F}};
  for (const NumberCase& c : cases) {
    SCOPED_TRACE(c.text);
    Edit(Then({Tabs(3), Replace(c.text), Tabs(2), {kEnter}}));
    EXPECT_EQ(table_[kChannel].OffsetVolts, c.stored);
  }
}

// Enter on PLOT stores the setup window's fields first, so each case starts from RoundTripped. The
// plot window opens with the focus on the centre field, and Tab goes on to full scale, OK, CANCEL
// and AUTO SCALE: Tabs(3) from the centre is CANCEL, Tabs(4) is AUTO SCALE.
TEST_F(ChannelSetupTest, WhatThePlotWindowStores) {
  const auto setup_only = RoundTripped;
  const std::vector<SetupCase> cases = {
      {"OK stores centre and full scale; Cancel in the colours keeps the colour",
       Then({{kEnter}, Replace("3"), {kTab}, Replace(".5"), Tabs(1), {kEnter, kEscape}}),
       [](ChannelRecord& r) {
         RoundTripped(r);
         r.PlotCenter = 3.0F;
         r.PlotFullScale = 0.5F;
       }},
      {"Black stores colour 0", Then({{kEnter}, Tabs(2), {kEnter}, Pick(1)}),
       [](ChannelRecord& r) {
         RoundTripped(r);
         r.PlotColor = 0.0F;
       }},
      {"AUTO SCALE stores 1, not the field, and the colour picked after it",
       Then({{kEnter}, Replace("9"), {kTab}, Replace("5"), Tabs(3), {kEnter}, Pick(3)}),
       [](ChannelRecord& r) {
         RoundTripped(r);
         // The typed centre 9 and full scale 5 are both dropped: AUTO SCALE writes its 1 and
         // leaves the centre at 1.5.
         r.PlotFullScale = 1.0F;
         r.PlotColor = 2.0F;
       }},
      {"AUTO SCALE, then Cancel in the colours", Then({{kEnter}, Tabs(4), {kEnter, kEscape}}),
       [](ChannelRecord& r) {
         RoundTripped(r);
         r.PlotFullScale = 1.0F;
       }},
      {"CANCEL stores nothing more", Then({{kEnter}, Replace("9"), Tabs(3), {kEnter}}), setup_only},
      {"Enter in a field stores nothing more", Then({{kEnter}, Replace("9"), {kEnter}}),
       setup_only},
      {"Space on AUTO SCALE does nothing", Then({{kEnter}, Tabs(4), {kSpace, kEscape}}),
       setup_only},
  };
  ExpectEachStores(cases);
}

TEST_F(ChannelSetupTest, ListNamesEveryDisplayChannel) {
  events_.Inspect([&] {
    EXPECT_EQ(ListLine(screen_, 1), "CH 0 TOUT      ");
    EXPECT_EQ(ListLine(screen_, 6), "CH 5 TIN       ");
  });
  // Twelve Downs move from channel 0 to channel 12, the thirteenth entry, so the twelve-line list
  // has to scroll by one to show it at the bottom.
  events_.Add(std::vector<Event>(12, kDown)).Inspect([&] {
    EXPECT_EQ(ListLine(screen_, 12), "CH12 FLOW      ");
  });
  events_.Add(kEnd).Inspect([&] { EXPECT_EQ(ListLine(screen_, 12), "CH71 POWER     "); });
  events_.Add(kEscape);
  const ChannelTable before = table_;
  EditChannelSetup(ui_, table_, kColours);
  EXPECT_EQ(table_, before);
  EXPECT_EQ(events_.Left(), 0U);
}

// The setup window whole; of the plot window the name labels, printed whole and wrapping, and
// its buttons. A long name read from a file shows scrolled to its end in the setup window.
TEST_F(ChannelSetupTest, WindowsOnTheScreen) {
  // The name has 51 characters; the setup field shows the last 41 of them, beginning with the r of
  // water.
  table_[kChannel].LongSymbolName = "Inlet water temperature at the calorimeter entrance";
  events_.Add(Pick(kChannel + 1)).Inspect([&] {
    EXPECT_EQ(
        screen::ScreenText(screen_),
        ScreenRows(3, {
                          "  ┌───────────────────────────────────────────────────────────────────┐",
                          "  │                     ┌────────┐                                    │",
                          "  │ Short Symbol Name:  │TIN     │                                    │",
                          "  │                     └────────┘                                    │",
                          "  │                     ┌───────────────────────────────────────────┐ │",
                          "  │ Long Symbol Name:   │r temperature at the calorimeter entrance  │ │",
                          "  │                     └───────────────────────────────────────────┘ │",
                          "  │                     ┌───────────────────────┐                     │",
                          "  │ Offset Voltage:     │ .1234568              │                     │",
                          "  │                     └───────────────────────┘                     │",
                          "  │                     ┌───────────────────────┐                     │",
                          "  │ Scale Factor:       │ 20                    │                     │",
                          "  │ Volts Full Scale    └───────────────────────┘                     │",
                          "  │                                                                   │",
                          "  ├───────────────────────────────────────────────────────────────────┤",
                          "  │         [ OK ]              [ CANCEL ]          [ PLOT ]          │",
                          "  └───────────────────────────────────────────────────────────────────┘",
                      }));
  });
  events_.Add(kEnter).Inspect([&] {
    // The label takes 19 of the 67 columns inside the frame, so 48 characters of the name fit on
    // row 7 and the last three, nce, go on at the left edge of row 8.
    const std::vector<std::pair<int, std::string>> rows = {
        {5, "  │ Short Symbol Name: TIN                                            │"},
        {7, "  │ Long Symbol Name: Inlet water temperature at the calorimeter entra│"},
        {8, "  │nce                                                                │"},
        {18, "  │         [ OK ]              [ CANCEL ]          [ AUTO SCALE ]    │"},
    };
    for (const auto& [number, text] : rows) EXPECT_EQ(RowShown(screen_, number), text);
  });
  events_.Add(kEscape);
  EditChannelSetup(ui_, table_, kColours);
}

}  // namespace
}  // namespace veltrane::channels
