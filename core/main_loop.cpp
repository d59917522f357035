// SPDX-License-Identifier: MIT
#include "core/main_loop.h"

#include "core/dispatch.h"
#include "core/start_up.h"
#include "platform/ui/toolkit.h"

namespace veltrane::core {

void MainLoop(Program& program) {
  machine::Machine& machine = program.machine;
  ui::Toolkit& ui = machine.Ui();
  program.settings.ExitRequested = 0;
  for (;;) {
    // A tick that fails here, outside any command, is reported like a failed command.
    RunReportingFailure(program, [&] { machine.Step(); });
    if (program.settings.ExitRequested == -1) {
      Shutdown(program);
      return;
    }
    const std::string key = ui.UiMenuKey();
    bool dispatched = false;
    while (ui.UiMenuChoice(2) == -1) {
      DispatchCommand(program);
      dispatched = true;
    }
    // A pass that found nothing waits for input or the next tick instead of spinning.
    if (key.empty() && !dispatched) machine.Idle();
  }
}

}  // namespace veltrane::core
