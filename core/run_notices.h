// What the notice line outside the emulated screen says about the program: a key hint while no
// run is shown, the data file, record and constants file while one is, and what a command or the
// replay just did that the screen does not show.
#pragma once

#include <string>
#include <string_view>

#include "core/program.h"

namespace veltrane::core {

inline constexpr std::string_view kKeyHint =
    "Alt+letter or F10: menus   Esc or F9: stop a run   F12: picture of the screen";

void ShowKeyHint(Program& program);
// "920601.dat  record 12 of 500  constants VTCONS.CON"; while a run is recorded,
// "recording RUN1.DAT  57 records written, 50 synced  constants VTCONS.CON".
void ShowRunStatus(Program& program);
// Whether the record last read was past the open data file's last one (its values read as zero).
bool ReadPastLastRecord(const Program& program);
// Once a data file has been read past its last record: "920601.dat: past its last record (500);
// values read as zero". Once for each opening of a data file.
void NoticePastLastRecord(Program& program);

// A name as the program keeps it (code page 437) as UTF-8, for the notice line.
std::string NoticeName(std::string_view name);

}  // namespace veltrane::core
