#include "core/dispatch.h"

#include <string>

#include "core/menu_bar.h"
#include "core/menu_table.h"
#include "platform/runtime/runtime_error.h"
#include "platform/ui/toolkit.h"

namespace veltrane::core {

namespace {

void ShowError(Program& program, const runtime::RuntimeError& error) {
  program.machine.Ui().UiAlertBox(ui::AlertStyle::Centred, std::string(error.Message()), 10, 10, 12,
                                  70, "OK", "", "");
}

}  // namespace

void RunCommand(Program& program, int menu, int item) {
  const MenuEntry* entry = FindMenuEntry({menu, item});
  if (entry != nullptr && entry->command) entry->command(program);
}

void DispatchCommand(Program& program) {
  ui::Toolkit& ui = program.machine.Ui();
  const int menu = ui.UiMenuChoice(0);
  const int item = ui.UiMenuChoice(1);
  try {
    RunCommand(program, menu, item);
  } catch (const runtime::RuntimeError& error) {
    ShowError(program, error);
  }
  FinishCommand(program);
}

}  // namespace veltrane::core
