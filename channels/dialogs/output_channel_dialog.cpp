// SPDX-License-Identifier: MIT
// The setup window of an output converter channel.
#include "channels/dialogs/output_channel_dialog.h"

#include <optional>
#include <string>
#include <vector>

#include "channels/dialogs/channel_fields.h"
#include "platform/format/text_to_number.h"
#include "platform/ui/window_loop.h"

namespace veltrane::channels {

namespace {

// Edits the names and set voltage of one output channel. The pick chooses the table row, the
// window is filled from that row, and "OK" writes the three values back; a cancel at either stage
// leaves the table as it was. The set voltage is kept in OffsetVolts, the member that holds the
// offset of a display channel.
constexpr int kCancelButton = 2;
constexpr int kVoltageField = 3;

using ui::Focus;

std::vector<std::string> OutputList(const ChannelTable& table) {
  std::vector<std::string> entries;
  for (int channel = kFirstOutputChannel; channel < kFirstOutputChannel + kOutputChannelCount;
       ++channel) {
    // No padding is needed here, since the numbers 72 to 79 all have two digits.
    entries.push_back("DAC" + std::to_string(channel) + " " + table[channel].ShortSymbolName);
  }
  return entries;
}

void OpenOutputWindow(ui::Toolkit& ui, const ChannelRecord& record) {
  ui.UiWindowCreate(kChannelWindow, 4, 4, 15, 70, kChannelWindowColours);
  AddNameFields(ui, record);
  AddLabel(ui, 8, "DAC Set Voltage:");
  AddNumberField(ui, kVoltageField, 8, record.OffsetVolts);
  ui.UiWindowRule(kChannelWindow, 11);
  ui.UiButtonAdd(ui::kOkButton, kChannelWindow, 12, 17, "OK", ui::ButtonState::Default);
  ui.UiButtonAdd(kCancelButton, kChannelWindow, 12, 30, "CANCEL", ui::ButtonState::Default);
}

}  // namespace

void EditOutputChannel(ui::Toolkit& ui, ChannelTable& table) {
  const int pick = ui.UiPickList(OutputList(table));
  if (pick == 0) return;
  // The list begins with channel 72, so pick 1 gives row 72 - 1 + 1 = 72 and pick 8 gives row 79.
  ChannelRecord& record = table[kFirstOutputChannel - 1 + pick];
  OpenOutputWindow(ui, record);
  ui::FocusRing ring({Focus::OnField(kShortNameField), Focus::OnField(kLongNameField),
                      Focus::OnField(kVoltageField), Focus::OnButton(ui::kOkButton),
                      Focus::OnButton(kCancelButton)},
                     Focus::OnField(kShortNameField));
  const std::optional<Focus> outcome = ui::RunWindowLoop(ui, ring);
  const std::vector<std::string> texts = FieldTexts(ui, kVoltageField);
  ui.UiWindowDestroy(kChannelWindow);
  if (!outcome || !outcome->IsButton(ui::kOkButton)) return;
  // The voltage is converted before the names are stored, so a number that overflows leaves the
  // whole record unchanged.
  const float volts = format::TextToNumber(texts[kVoltageField - 1]);
  record.ShortSymbolName = texts[kShortNameField - 1];
  record.LongSymbolName = texts[kLongNameField - 1];
  record.OffsetVolts = volts;
}

}  // namespace veltrane::channels
