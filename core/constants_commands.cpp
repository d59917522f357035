// SPDX-License-Identifier: MIT
#include "core/constants_commands.h"

#include <string>

#include "channels/dialogs/constants_chooser.h"
#include "core/command_notices.h"
#include "core/run_log_events.h"
#include "core/run_notices.h"
#include "dialogs/entry_dialogs.h"
#include "platform/files/file_replacement.h"
#include "platform/runtime/runtime_error.h"
#include "platform/ui/line_input.h"
#include "platform/ui/toolkit.h"

namespace veltrane::core {

namespace {

// Carries out the commands that save, load, rename and fill in the channel constants. Each asks
// the operator first, then changes the program's channel configuration, and ends with a notice
// saying what happened. Saving and loading go through the constants file and are logged; renaming
// touches only the name, and the matrix command changes only the table in memory.
constexpr const char* kExtension = ".CON";
constexpr const char* kBackupExtension = ".BAK";
constexpr std::size_t kNameLength = 8;
constexpr float kInputFullScale = 20.0F;

}  // namespace

// Every check and question comes before the first change, so a refused or cancelled save leaves
// both the files and the configuration as they were.
void SaveConstants(Program& program) {
  channels::ChannelConfiguration& config = program.channels;
  if (!config.ConstantsLoaded) {
    program.machine.Notice("nothing saved: no constants are loaded");
    return;
  }
  ui::Toolkit& ui = program.machine.Ui();
  std::string reply;
  if (!dialogs::EnterText(ui, "Enter File Name", reply)) {
    NoticeNotStored(program, "nothing saved");
    return;
  }
  std::string base;
  std::string ext;
  // The extension typed is split off and not used: the file name is always the base with ".CON".
  dialogs::SplitFileSpec(ui, reply, base, ext);
  if (base.empty()) {
    program.machine.Notice("nothing saved");
    return;
  }
  std::string name = base + kExtension;
  const std::string backup = base + kBackupExtension;
  const files::DriveMap& drives = program.machine.Drives();
  // Has to run before the write, which puts the new content under the same name. The result also
  // picks the notice: whether an older file was kept as ".BAK".
  const bool kept = files::KeepBackup(drives.Resolve(name), drives.Resolve(backup), backup);
  channels::WriteConstantsFile(config.table, name, program.machine.Files());
  // Name and stored mark change only after the write has returned; if it throws, the configuration
  // keeps its old name and still counts its edits as unsaved.
  config.ConstantsFileName = std::move(name);
  channels::MarkStored(config);
  LogConstants(program, "saved");
  program.machine.Notice(kept ? "replaced " + NoticeName(config.ConstantsFileName) +
                                    "; the old one is " + NoticeName(backup)
                              : "saved " + NoticeName(config.ConstantsFileName));
}

void GetConstants(Program& program) {
  channels::ChannelConfiguration& config = program.channels;
  // Starts as the name in use, so an unchanged name afterwards means no new choice. Choosing the
  // file already in use therefore does not read it again.
  std::string chosen = config.ConstantsFileName;
  channels::ChooseConstantsFile(program.machine.Ui(), program.machine.Drives(), chosen);
  if (chosen == config.ConstantsFileName) {
    program.machine.Notice("nothing loaded; the constants in use are " + ConstantsState(program));
    return;
  }
  // The edits and the old name must be noted now, since loading replaces the configuration they
  // describe.
  const bool edited = channels::HasUnsavedEdits(config);
  const std::string dropped = NoticeName(config.ConstantsFileName);
  channels::LoadConfiguration(config, std::move(chosen), program.machine.Files());
  LogConstants(program, "loaded");
  program.machine.Notice("loaded " + NoticeName(config.ConstantsFileName) +
                         (edited ? "; the edits to " + dropped + " were dropped" : ""));
}

void NameSetupFile(Program& program) {
  std::string reply;
  if (!dialogs::EnterText(program.machine.Ui(), "File Name for Constants", reply)) {
    NoticeNotStored(program,
                    "constants name kept: " + NoticeName(program.channels.ConstantsFileName));
    return;
  }
  // Only the first eight characters count: "CRYOSTAT12" becomes "CRYOSTAT.CON". The table and its
  // stored mark stay untouched.
  program.channels.ConstantsFileName = reply.substr(0, kNameLength) + kExtension;
  program.machine.Notice("constants named " + NoticeName(program.channels.ConstantsFileName) +
                         "; nothing read or written");
}

// Gives all converter inputs one scale factor and resets their offset and plot settings. The
// channels above them and the other fields of each row keep their values.
void ComputeConstantsMatrix(Program& program) {
  screen::Screen& screen = program.machine.Screen();
  screen.Locate(10, 1);
  ui::LineInput input(screen, program.machine);
  const float scale = input.InputNumber("Enter ADC Scale Factor ");
  for (int channel = 0; channel < channels::kConverterInputCount; ++channel) {
    channels::ChannelRecord& row = program.channels.table[channel];
    row.OffsetVolts = 0.0F;
    row.ScaleFactor = scale;
    row.PlotCenter = 0.0F;
    row.PlotFullScale = kInputFullScale;
    row.PlotColor = 0.0F;
  }
  // The log and the notice spell out 0-63 and 20, so they must be changed together with
  // kConverterInputCount and kInputFullScale.
  LogConstants(program, "changed", "0-63");
  program.machine.Notice("channels 0-63: scale factor " + NoticeNumber(scale) +
                         ", offset 0, centre 0, full scale 20, not plotted (not saved)");
}

}  // namespace veltrane::core
