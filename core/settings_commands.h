// SPDX-License-Identifier: MIT
// The small commands that change one setting, reset a computed value, ask for a number or a
// text, or save and restore the plot history.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/program.h"

namespace veltrane::core {

// The WorkSet commands: ask for the number with `prompt` and store it in `field` rounded (halves to
// even), saying "display interval 60 s" (`name`, the value, `unit`). A cancelled prompt keeps the
// setting; a number outside -32768..32767 raises "Overflow" and keeps it too.
void AskSettingNumber(Program& program, std::string_view prompt, std::string_view name,
                      std::string_view unit, std::int16_t settings::RunSettings::*field);

// The fast-gas file "B:FG" is held open as this number while Output/WriteFastGas is on.
inline constexpr int kFastGasFileNumber = 3;

void ToggleRandomHeat(Program& program);            // Jobs 1, with "Power Change-Seconds"
void ResetJouleSum(Program& program);               // Jobs 4 and 8
void AdjustRefrigeratorPower(Program& program);     // Jobs 7, "Refrigerator Power", unrounded
void ToggleSawTooth(Program& program);              // Jobs 10: at most one heat programme is on
void ToggleHiLo(Program& program);                  // Jobs 11
void ReadComment(Program& program);                 // Output 5, a line input at row 10
void ToggleFastGas(Program& program);               // Output 8, "B:FG" held open as file 3
void SaveValueHistoryCommand(Program& program);     // Channels 5, "LEV.DAT"
void RestoreValueHistoryCommand(Program& program);  // Channels 6

}  // namespace veltrane::core
