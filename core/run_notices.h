// SPDX-License-Identifier: MIT
// What the notice line outside the emulated screen says about the program: on the menu screen the
// constants in use and a key hint, while a run is shown the data file, the record and its own
// date, time and comment, and what a run command or the replay just did that the screen does not
// show.
#pragma once

#include <string>
#include <string_view>

#include "core/program.h"
#include "records/data_record.h"

namespace veltrane::core {

// The key of the alarm window (core/alarm_window.h).
inline constexpr std::string_view kAlarmWindowKey = "F2";

inline constexpr std::string_view kKeyHint =
    "Alt+letter or F10: menus   F1: keys   F2: alarms   Esc or F9: stop a run   F12: picture of "
    "the screen";

// "VTCONS.CON, edited   " and the key hint, with a warning when no record would be read.
void ShowKeyHint(Program& program);
// "920601.dat  record 12 of 500  06-01-1992 08:12:00  Heater on  constants VTCONS.CON"; while a
// run is recorded, "recording RUN1.DAT  57 records written, 50 synced  constants VTCONS.CON".
// The file and record part stays in view in front of notices, with the alarms not yet
// acknowledged after it ("  ALARM ch13 TCELL (F2)").
void ShowRunStatus(Program& program);
// The record the run display shows now, for the status.
void NoteShownRecord(Program& program, const records::DataRecord& record);
// Whether the record last read was past the open data file's last one (its values read as zero).
bool ReadPastLastRecord(const Program& program);
// Once a data file has been read past its last record: "920601.dat: past its last record (500);
// values read as zero". Once for each opening of a data file.
void NoticePastLastRecord(Program& program);
// After a record is shown: the channels that have gone outside their limits with it, named with
// their values on the notice line ("ALARM ch13 TCELL = 1.72 K (high 1.7)"), one alarm sound, and
// each kept in the session's alarms and logged; those back inside their limits cleared.
void NoticeAlarms(Program& program);

// At exit, so that the log of notices printed after the program holds them: one notice for each
// alarm of the session, oldest first ("alarm 06-01-1992 08:12:00 ch13 TCELL = 1.72 K (high 1.7),
// cleared 06-01-1992 08:20:00, acknowledged").
void NoticeSessionAlarms(Program& program);

// "opened RUN1.DAT (500 records)".
void NoticeOpened(Program& program);
// Leaving the run display: where the replay stopped, and that Continue goes on from there.
void NoticeRunStopped(Program& program);
// `what` followed by "; 920601.dat closed at record 212" (or why nothing was closed): the End Run
// and Floppy Off notices, said before the file is closed.
void NoticeDataFileClosed(Program& program, const std::string& what);

// "VTCONS.CON", or "VTCONS.CON, edited" when the table differs from its file.
std::string ConstantsState(const Program& program);

// A name as the program keeps it (code page 437) as UTF-8, for the notice line.
std::string NoticeName(std::string_view name);

}  // namespace veltrane::core
