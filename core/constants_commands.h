// SPDX-License-Identifier: MIT
// The Channels and Jobs commands that save, choose and name constants files, and the one that
// resets the converter-input constants to a single scale factor.
#pragma once

#include "core/program.h"

namespace veltrane::core {

// Channels 1: asks "Enter File Name" and writes the table as the typed base name plus ".CON" (the
// typed extension dropped). A file it replaces is kept first as the base name plus ".BAK", as DOS
// editors did, so that no save destroys a file. Does nothing before the first load. The
// name becomes the current one only once the file is written: a failed write keeps the old name
// and its RuntimeError goes on to the dispatcher.
void SaveConstants(Program& program);

// Channels 3: lets the operator pick a constants file and loads it when its name differs from the
// current one (exactly, letter case included). A load that fails leaves the table and the current
// name as they were, so that picking the same file again tries again.
void GetConstants(Program& program);

// Channels 4: asks "File Name for Constants" and makes its first 8 characters plus ".CON" the
// current name, unchecked (RIG.CON gives RIG.CON.CON); nothing is read or written. A cancelled
// entry leaves the name as it was.
void NameSetupFile(Program& program);

// Jobs 2: asks "Enter ADC Scale Factor" at row 10 and gives channels 0-63 offset 0, that scale
// factor, centre 0, full scale 20 and colour 0 (not plotted). Memory only; no redraw.
void ComputeConstantsMatrix(Program& program);

}  // namespace veltrane::core
