// SPDX-License-Identifier: MIT
// The setup window of a display channel, then its plot window and the colour chooser.
#include "channels/dialogs/channel_setup_dialog.h"

#include <optional>
#include <string>
#include <vector>

#include "channels/dialogs/channel_fields.h"
#include "platform/format/text_to_number.h"
#include "platform/ui/window_loop.h"

namespace veltrane::channels {

namespace {

// Edits one display channel in up to four steps: a pick from the channel list, the setup window,
// the plot window and the colour list. EditChannelSetup hands a reference to the table's row down
// the chain, so a step writes straight into the table and a later cancel does not undo what an
// earlier step stored. Both windows use the number kChannelWindow, so the first is destroyed
// before the second is created. Field texts are taken while a window is open and converted to
// numbers once it is closed.
constexpr int kCancelButton = 2;
constexpr int kThirdButton = 3;  // "PLOT" in the setup window, "AUTO SCALE" in the plot window
constexpr int kOffsetField = 3;
constexpr int kScaleField = 4;
// Field numbers start again at 1 here: the plot window shows the names as plain labels, while in
// the setup window fields 1 and 2 are the names and the numbers follow as 3 and 4.
constexpr int kCenterField = 1;
constexpr int kFullScaleField = 2;

using ui::Focus;

std::vector<std::string> ChannelList(const ChannelTable& table) {
  std::vector<std::string> entries;
  for (int channel = 0; channel < kDisplayedChannelCount; ++channel) {
    const std::string number = std::to_string(channel);
    // One-digit numbers are padded so that the names line up: channel 5 gives "CH 5 " and channel
    // 12 gives "CH12 ". The padding count is unsigned, so it relies on numbers of at most two
    // digits; with three it would wrap to a huge length.
    entries.push_back("CH" + std::string(2 - number.size(), ' ') + number + " " +
                      table[channel].ShortSymbolName);
  }
  return entries;
}

void AddButtonRow(ui::Toolkit& ui, const std::string& third) {
  ui.UiWindowRule(kChannelWindow, 14);
  ui.UiButtonAdd(ui::kOkButton, kChannelWindow, 15, 10, "OK", ui::ButtonState::Default);
  ui.UiButtonAdd(kCancelButton, kChannelWindow, 15, 30, "CANCEL", ui::ButtonState::Default);
  ui.UiButtonAdd(kThirdButton, kChannelWindow, 15, 50, third, ui::ButtonState::Default);
}

void OpenSetupWindow(ui::Toolkit& ui, const ChannelRecord& record) {
  ui.UiWindowCreate(kChannelWindow, 4, 4, 18, 70, kChannelWindowColours);
  AddNameFields(ui, record);
  AddLabel(ui, 8, "Offset Voltage:");
  AddNumberField(ui, kOffsetField, 8, record.OffsetVolts);
  AddLabel(ui, 11, "Scale Factor:");
  AddLabel(ui, 12, "Volts Full Scale");
  AddNumberField(ui, kScaleField, 11, record.ScaleFactor);
  AddButtonRow(ui, "PLOT");
}

void OpenPlotWindow(ui::Toolkit& ui, const ChannelRecord& record) {
  ui.UiWindowCreate(kChannelWindow, 4, 4, 18, 70, kChannelWindowColours);
  AddLabel(ui, 2, "Short Symbol Name: " + record.ShortSymbolName);
  AddLabel(ui, 4, "Long Symbol Name: " + record.LongSymbolName);
  AddLabel(ui, 6, "Center Screen");
  AddLabel(ui, 7, "Plot Value");
  AddLabel(ui, 8, "in Volts");
  AddNumberField(ui, kCenterField, 7, record.PlotCenter);
  AddLabel(ui, 10, "Full Scale");
  AddLabel(ui, 11, "Plot Value");
  AddLabel(ui, 12, "in Volts");
  AddNumberField(ui, kFullScaleField, 11, record.PlotFullScale);
  AddButtonRow(ui, "AUTO SCALE");
}

// The numbers are converted before anything is stored, so an overflow stores nothing.
void StoreSetup(ChannelRecord& record, const std::vector<std::string>& texts) {
  const float offset = format::TextToNumber(texts[kOffsetField - 1]);
  const float scale = format::TextToNumber(texts[kScaleField - 1]);
  record.ShortSymbolName = texts[kShortNameField - 1];
  record.LongSymbolName = texts[kLongNameField - 1];
  record.OffsetVolts = offset;
  record.ScaleFactor = scale;
}

// The setup window; true when it ended on "PLOT". "OK" and "PLOT" both store the four fields.
bool RunSetupWindow(ui::Toolkit& ui, ChannelRecord& record) {
  OpenSetupWindow(ui, record);
  ui::FocusRing ring(
      {Focus::OnButton(kThirdButton), Focus::OnField(kShortNameField),
       Focus::OnField(kLongNameField), Focus::OnField(kOffsetField), Focus::OnField(kScaleField),
       Focus::OnButton(ui::kOkButton), Focus::OnButton(kCancelButton)},
      Focus::OnButton(kThirdButton));
  const std::optional<Focus> outcome = ui::RunWindowLoop(ui, ring);
  // kScaleField is the highest field number of this window, so it doubles as the count and all
  // four texts are read.
  const std::vector<std::string> texts = FieldTexts(ui, kScaleField);
  ui.UiWindowDestroy(kChannelWindow);
  // Any end other than "OK" or "PLOT", an empty outcome included, drops the texts and also keeps
  // the plot window from opening.
  if (!outcome || !(outcome->IsButton(ui::kOkButton) || outcome->IsButton(kThirdButton)))
    return false;
  StoreSetup(record, texts);
  return outcome->IsButton(kThirdButton);
}

void ChoosePlotColor(ui::Toolkit& ui, ChannelRecord& record,
                     const std::array<const char*, 16>& color_names) {
  const int pick = ui.UiPickList(std::vector<std::string>(color_names.begin(), color_names.end()));
  // Picks count from 1 and colours from 0, so pick 1 stores colour 0 and pick 16 stores colour 15.
  // A pick of 0 leaves the old colour.
  if (pick > 0) record.PlotColor = static_cast<float>(pick - 1);
}

// The plot window; "OK" stores centre and full scale, "AUTO SCALE" a full scale of 1, and both go
// on to the colour chooser.
void RunPlotWindow(ui::Toolkit& ui, ChannelRecord& record,
                   const std::array<const char*, 16>& color_names) {
  OpenPlotWindow(ui, record);
  ui::FocusRing ring({Focus::OnField(kCenterField), Focus::OnField(kFullScaleField),
                      Focus::OnButton(ui::kOkButton), Focus::OnButton(kCancelButton),
                      Focus::OnButton(kThirdButton)},
                     Focus::OnField(kCenterField));
  const std::optional<Focus> outcome = ui::RunWindowLoop(ui, ring);
  const std::vector<std::string> texts = FieldTexts(ui, kFullScaleField);
  ui.UiWindowDestroy(kChannelWindow);
  if (!outcome) return;
  if (outcome->IsButton(ui::kOkButton)) {
    // The centre waits in a local until the full scale has been converted too, so an overflow in
    // either number leaves both stored values unchanged.
    const float center = format::TextToNumber(texts[kCenterField - 1]);
    record.PlotFullScale = format::TextToNumber(texts[kFullScaleField - 1]);
    record.PlotCenter = center;
  } else if (outcome->IsButton(kThirdButton)) {
    // Whatever was typed in the two fields is dropped on this path, and PlotCenter keeps its
    // earlier value.
    record.PlotFullScale = 1.0F;
  } else {
    // "CANCEL" skips the colour list as well, but the names, offset and scale stored by the setup
    // window stay.
    return;
  }
  ChoosePlotColor(ui, record, color_names);
}

}  // namespace

void EditChannelSetup(ui::Toolkit& ui, ChannelTable& table,
                      const std::array<const char*, 16>& color_names) {
  const int pick = ui.UiPickList(ChannelList(table));
  if (pick == 0) return;
  // The list begins with channel 0, so pick 1 is row 0 and pick 72 is row 71.
  ChannelRecord& record = table[pick - 1];
  if (RunSetupWindow(ui, record)) RunPlotWindow(ui, record, color_names);
}

}  // namespace veltrane::channels
