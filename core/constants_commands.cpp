#include "core/constants_commands.h"

#include <string>

#include "channels/dialogs/constants_chooser.h"
#include "core/run_notices.h"
#include "dialogs/entry_dialogs.h"
#include "platform/runtime/runtime_error.h"
#include "platform/ui/line_input.h"
#include "platform/ui/toolkit.h"

namespace veltrane::core {

namespace {

constexpr const char* kExtension = ".CON";
constexpr std::size_t kNameLength = 8;
constexpr float kInputFullScale = 20.0F;

}  // namespace

void SaveConstants(Program& program) {
  channels::ChannelConfiguration& config = program.channels;
  if (!config.ConstantsLoaded) return;
  ui::Toolkit& ui = program.machine.Ui();
  std::string reply;
  if (!dialogs::EnterText(ui, "Enter File Name", reply)) return;
  std::string base;
  std::string ext;
  dialogs::SplitFileSpec(ui, reply, base, ext);
  if (base.empty()) return;
  std::string name = base + kExtension;
  channels::WriteConstantsFile(config.Table, name, program.machine.Files());
  config.ConstantsFileName = std::move(name);
  program.machine.Notice("saved " + NoticeName(config.ConstantsFileName));
}

void GetConstants(Program& program) {
  channels::ChannelConfiguration& config = program.channels;
  std::string chosen = config.ConstantsFileName;
  channels::ChooseConstantsFile(program.machine.Ui(), program.machine.Drives(), chosen);
  if (chosen == config.ConstantsFileName) return;
  channels::ChannelTable table = channels::LoadConstants(chosen, program.machine.Files());
  channels::UseConstants(config, std::move(table), std::move(chosen));
  program.machine.Notice("loaded " + NoticeName(config.ConstantsFileName));
}

void NameSetupFile(Program& program) {
  std::string reply;
  if (!dialogs::EnterText(program.machine.Ui(), "File Name for Constants", reply)) return;
  program.channels.ConstantsFileName = reply.substr(0, kNameLength) + kExtension;
}

void ComputeConstantsMatrix(Program& program) {
  screen::Screen& screen = program.machine.Screen();
  screen.Locate(10, 1);
  ui::LineInput input(screen, program.machine);
  const float scale = input.InputNumber("Enter ADC Scale Factor ");
  for (int channel = 0; channel < channels::kConverterInputCount; ++channel) {
    channels::ChannelRecord& row = program.channels.Table[channel];
    row.OffsetVolts = 0.0F;
    row.ScaleFactor = scale;
    row.PlotCenter = 0.0F;
    row.PlotFullScale = kInputFullScale;
    row.PlotColor = 0.0F;
  }
}

}  // namespace veltrane::core
