// SPDX-License-Identifier: MIT
// The output converter setup command: the list of the eight outputs, which ways out of the window
// store the names and set voltage, and the window on the screen.
#include "channels/dialogs/output_channel_dialog.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "dialog_script.h"
#include "platform/screen/screen_text.h"

namespace veltrane::channels {
namespace {

using namespace ui::testing;  // NOLINT: the key shorthands
using testing::Pick;
using testing::Replace;
using testing::RowShown;
using testing::Tabs;
using testing::Then;

// Runs the output setup command from queued keys and compares the whole channel table afterwards,
// so a store to another channel fails as well. The outputs are channels 72 to 79, named H0 to H7
// by the fixture, and the third is then overwritten with a heater whose set voltage, 1.25, sits in
// OffsetVolts. That value is shown and read back exactly, so a case that leaves the voltage alone
// expects no change to it. The toolkit is declared after the screen and the event queue from which
// it is built.
class OutputChannelTest : public ::testing::Test {
 protected:
  OutputChannelTest() {
    for (int k = 0; k < 8; ++k) table_[72 + k].ShortSymbolName = "H" + std::to_string(k);
    table_[74] = {"HEAT", "Cell heater", 1.25F, 0, 0, 0, 0, 0, 0, 0};
  }

  screen::Screen screen_;
  QueuedEvents events_;
  ui::Toolkit ui_{screen_, events_};
  ChannelTable table_;
};

struct OutputCase {
  const char* name;
  std::vector<Event> keys;  // in the window of the third output, channel 74
  std::function<void(ChannelRecord&)> change;
};

// Focus starts in the short name and Tab goes on to the long name, set voltage, OK and CANCEL. Two
// Tabs therefore reach the voltage and four reach CANCEL. The stores happen when OK is taken, by
// Enter or by Space; the other ways out tried here leave the record alone.
TEST_F(OutputChannelTest, WhatEachWayOutStores) {
  const auto none = [](ChannelRecord&) {};
  const std::vector<OutputCase> cases = {
      {"a set voltage confirmed with OK", Then({Tabs(2), Replace("-2.5"), {kTab, kEnter}}),
       [](ChannelRecord& r) { r.OffsetVolts = -2.5F; }},
      {"names edited, OK by Space", Then({{Key('X'), kTab, Key('s')}, Tabs(2), {kSpace}}),
       [](ChannelRecord& r) {
         r.ShortSymbolName = "HEATX";
         r.LongSymbolName = "Cell heaters";
       }},
      {"no number stores 0 V", Then({Tabs(2), Replace("off"), {kTab, kEnter}}),
       [](ChannelRecord& r) { r.OffsetVolts = 0.0F; }},
      {"four Tabs from field 1 reach CANCEL", Then({{Key('X')}, Tabs(4), {kEnter}}), none},
      {"Space on CANCEL does nothing", Then({{Key('X')}, Tabs(4), {kSpace, kEscape}}), none},
      {"Enter in a field stores nothing", {Key('X'), kEnter}, none},
      {"Escape stores nothing after edits",
       Then({{Key('X'), kTab, Key('Y'), kTab}, Replace("5"), {kEscape}}), none},
      {"the name fields refuse the double quote",
       Then({{Key('"'), kTab, Key('"'), Key('!')}, Tabs(2), {kEnter}}),
       [](ChannelRecord& r) { r.LongSymbolName = "Cell heater!"; }},
  };
  const ChannelTable before = table_;
  for (const OutputCase& c : cases) {
    SCOPED_TRACE(c.name);
    table_ = before;
    // Entry 3 is channel 74, since entry 1 is channel 72.
    events_.Add(Pick(3)).Add(c.keys);
    EditOutputChannel(ui_, table_);
    ChannelTable expected = before;
    c.change(expected[74]);
    EXPECT_EQ(table_, expected);
    EXPECT_EQ(events_.Left(), 0U);
    EXPECT_EQ(screen::ScreenText(screen_), std::string(25, '\n'));  // the window closed
  }
  // Both bells come from the refused quotes in the last case; the 45 backspaces of Replace, far
  // more than the field has characters, ring none.
  EXPECT_EQ(events_.Bells(), 2);
}

// The list chooser's lines are screen rows 6-17 from column 33.
TEST_F(OutputChannelTest, ListsTheEightOutputsAndCancelChangesNothing) {
  events_.Inspect([&] {
    const std::vector<std::string> lines = {"DAC72 H0", "DAC73 H1", "DAC74 HEAT",
                                            "DAC75 H3", "DAC76 H4", "DAC77 H5",
                                            "DAC78 H6", "DAC79 H7", ""};
    // The ninth, empty line checks that the list ends after DAC79.
    for (std::size_t k = 0; k < lines.size(); ++k) {
      std::string shown = screen_.RowText(6 + static_cast<int>(k)).substr(32, 15);
      // On a blank line find_last_not_of returns npos, and npos + 1 wraps to 0, so the whole text
      // is erased.
      shown.erase(shown.find_last_not_of(' ') + 1);
      EXPECT_EQ(shown, lines[k]);
    }
  });
  events_.Add(kEscape);
  const ChannelTable before = table_;
  EditOutputChannel(ui_, table_);
  EXPECT_EQ(table_, before);
  EXPECT_EQ(events_.Left(), 0U);
}

TEST_F(OutputChannelTest, WindowOnTheScreen) {
  events_.Add(Pick(3)).Inspect([&] {
    const std::vector<std::pair<int, std::string>> rows = {
        {3, "  ┌───────────────────────────────────────────────────────────────────┐"},
        {11, "  │ DAC Set Voltage:    │ 1.25                  │                     │"},
        {14, "  ├───────────────────────────────────────────────────────────────────┤"},
        {15, "  │                [ OK ]       [ CANCEL ]                            │"},
        {16, "  └───────────────────────────────────────────────────────────────────┘"},
    };
    for (const auto& [number, text] : rows) EXPECT_EQ(RowShown(screen_, number), text);
  });
  events_.Add(kEscape);
  EditOutputChannel(ui_, table_);
}

}  // namespace
}  // namespace veltrane::channels
