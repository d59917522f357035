// SPDX-License-Identifier: MIT
// The shared name and number fields of the channel windows.
#include "channels/dialogs/channel_fields.h"

#include "platform/format/number_text.h"

namespace veltrane::channels {

namespace {

// Draws the labels, boxes and fields that both setup windows are built from, and reads the fields
// back as text. A caller creates window kChannelWindow first, adds its rows, runs its loop and
// takes FieldTexts before destroying the window.
constexpr int kBoxLeft = 22;
constexpr int kFieldColumn = 23;
constexpr int kNumberBoxRight = 46;

void AddNameField(ui::Toolkit& ui, int field, int row, int width, int box_right,
                  const std::string& name) {
  // The frame takes the row above and the row below the text, so fields stand three rows apart:
  // rows 2 and 5 give boxes on rows 1 to 3 and 4 to 6.
  ui.UiWindowInnerBox(kChannelWindow, row - 1, kBoxLeft, row + 1, box_right);
  ui.UiFieldAdd(field, kChannelWindow, row, kFieldColumn, width, width - 1, name);
  ui.UiFieldRefuse(field, "\"");
}

}  // namespace

void AddNameFields(ui::Toolkit& ui, const ChannelRecord& record) {
  AddLabel(ui, 2, "Short Symbol Name:");
  AddNameField(ui, kShortNameField, 2, kShortNameLength + 1, 31, record.ShortSymbolName);
  AddLabel(ui, 5, "Long Symbol Name:");
  AddNameField(ui, kLongNameField, 5, kLongNameLength + 1, 66, record.LongSymbolName);
}

void AddLabel(ui::Toolkit& ui, int row, const std::string& text) {
  ui.UiWindowText(kChannelWindow, row, 2, text, ui::PrintMode::Wrap);
}

void AddNumberField(ui::Toolkit& ui, int field, int row, float value) {
  ui.UiWindowInnerBox(kChannelWindow, row - 1, kBoxLeft, row + 1, kNumberBoxRight);
  ui.UiFieldAdd(field, kChannelWindow, row, kFieldColumn, 23, 22, format::DisplayForm(value));
}

std::vector<std::string> FieldTexts(const ui::Toolkit& ui, int count) {
  std::vector<std::string> texts;
  // Field n lands at index n - 1, which is why the callers read texts[field - 1].
  for (int field = 1; field <= count; ++field) texts.push_back(ui.UiFieldText(field));
  return texts;
}

}  // namespace veltrane::channels
