// SPDX-License-Identifier: MIT
#include "core/program_menu.h"

#include "core/menu_definition.h"
#include "platform/ui/toolkit.h"

namespace veltrane::core {

// Rebuilds the menu bar from the current settings and returns the screen to it after a command.
// Entries and colours are set before the layout, and FinishCommand paints the result.
void BuildMenuBar(Program& program) {
  ui::Toolkit& ui = program.machine.Ui();
  for (const MenuEntryDefinition& entry : MenuBarEntries(program.settings)) {
    ui.UiMenuEntry(entry.menu, entry.item, ui::MenuState::Enabled, entry.label,
                   entry.access_position);
  }
  const auto colours = MenuColours(program.settings.MonitorMode);
  ui.UiMenuColours(colours[0], colours[1], colours[2], colours[3], colours[4], colours[5],
                   colours[6]);
  ui.SetColourScheme(settings::IsColorMonitor(program.settings) ? ui::ColourScheme::Colour
                                                                : ui::ColourScheme::Monochrome);
  ui.UiMenuLayout();
}

void FinishCommand(Program& program) {
  BuildMenuBar(program);
  screen::Screen& screen = program.machine.Screen();
  // The mode is set only when it differs, but the screen is cleared either way; the bar is painted
  // last because clearing would wipe it.
  if (screen.CurrentMode() != screen::Mode::Text25) screen.SetMode(screen::Mode::Text25);
  screen.Clear();
  program.machine.Ui().UiMenuPaint();
}

}  // namespace veltrane::core
