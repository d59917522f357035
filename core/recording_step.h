// SPDX-License-Identifier: MIT
// Recording a run (veltrane --record): the data file a run opens is appended to, one scan of the
// board at every display step, and the replay step then shows the record the scan appended, so
// what the operator sees is what the file holds.
#pragma once

#include <exception>
#include <string_view>

#include "core/program.h"

namespace veltrane::core {

// Opens the recording of the data file just opened as file number 1, when the rig is live.
void OpenRecording(Program& program);
// When the rig is live and the display is due: the board scanned (each input SamplesToAverage
// times), the record appended and RecordNumber set to it, for the replay step to read. A recording
// stopped by a failure opens again here, after the records it kept.
void RecordDueScan(Program& program);
// A failure that ended the run (the board stopped answering, the run clock at its top): an open
// recording is synced and closed, keeping every record written, and the failure raised again,
// its message saying that the recording stopped; nothing is recorded for the scan it cut short.
// Run/Continue records again after the kept records.
[[noreturn]] void StopRecordingFor(Program& program, const std::exception_ptr& failure);
// Closes file number 1 and, after syncing it, its recording, whose session ends saying `how`
// (recording/run_log_format.h); a failing sync is raised after both.
void CloseDataFile(Program& program, std::string_view how);

}  // namespace veltrane::core
