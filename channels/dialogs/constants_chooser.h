// SPDX-License-Identifier: MIT
// The list of the current directory's constants files, from which the operator picks the next one.
#pragma once

#include <string>

#include "platform/files/drive_map.h"
#include "platform/ui/toolkit.h"

namespace veltrane::channels {

// Lists the "*.CON" files of the current directory in the order the directory gives them; a pick
// sets `constants_file_name` to the bare name, a cancel leaves it. With no such file it only shows
// the alert "No .CON File Available - Must Have One to Operate". It never loads.
void ChooseConstantsFile(ui::Toolkit& ui, const files::DriveMap& drives,
                         std::string& constants_file_name);

}  // namespace veltrane::channels
