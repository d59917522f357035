// SPDX-License-Identifier: MIT
#include "channels/dialogs/constants_chooser.h"

#include <vector>

#include "platform/files/directory_search.h"

namespace veltrane::channels {

namespace {

constexpr const char* kPattern = "*.CON";
constexpr const char* kNoFile = "No .CON File Available - Must Have One to Operate";

}  // namespace

void ChooseConstantsFile(ui::Toolkit& ui, const files::DriveMap& drives,
                         std::string& constants_file_name) {
  // One search gives both the count and the names, so the list cannot disagree with the count.
  const std::vector<std::string> names = files::FindFiles(drives, kPattern);
  if (names.empty()) {
    ui.UiAlertBox(ui::AlertStyle::Centred, kNoFile, 10, 10, 12, 70, "OK", "", "");
    return;
  }
  const int picked = ui.UiPickList(names);
  if (picked >= 1 && picked <= static_cast<int>(names.size())) {
    constants_file_name = names[static_cast<std::size_t>(picked - 1)];
  }
}

}  // namespace veltrane::channels
