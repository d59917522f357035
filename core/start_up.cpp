// SPDX-License-Identifier: MIT
#include "core/start_up.h"

#include <chrono>

#include "core/alarm_window.h"
#include "core/main_loop.h"
#include "core/menu_table.h"
#include "core/program_menu.h"
#include "core/recording_step.h"
#include "core/run_control.h"
#include "core/run_notices.h"
#include "core/tick_handler.h"
#include "platform/format/number_text.h"
#include "platform/ui/toolkit.h"

namespace veltrane::core {

namespace {

constexpr int kCalibrationLoops = 10000;
constexpr const char* kWelcomeText =
    "The Veltrane Calorimeter|Test Program|Welcomes You!|An EGA Color Monitor Is Required|";

// The rate of an empty counting loop, measured with the host's fine clock: the time-of-day clock
// ticks too coarsely for 10 000 iterations on a machine of today.
float MeasureLoopsPerSecond() {
  // The steady clock does not jump when the time of day is set, so the difference cannot be
  // negative.
  const auto start = std::chrono::steady_clock::now();
  // volatile keeps the compiler from removing a loop whose result is not used.
  volatile int counter = 0;
  for (int i = 0; i < kCalibrationLoops; ++i) counter = counter + 1;
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
  // If the clock shows no time passed, a nanosecond stands in to avoid dividing by zero. As an
  // example, 10 000 loops in 20 microseconds give 500 million a second.
  const double seconds = elapsed.count() > 0 ? elapsed.count() : 1e-9;
  return static_cast<float>(kCalibrationLoops / seconds);
}

void ShowFirstScreen(Program& program) {
  ui::Toolkit& ui = program.machine.Ui();
  // Set before the background is painted, which picks its colour by this mode.
  program.settings.MonitorMode = settings::kColorMonitor;
  ui.UiMenuEntryState(kSaveConstantsItem.menu, kSaveConstantsItem.item, ui::MenuState::Checked);
  ui.UiMenuEntryState(kModifyConstantsItem.menu, kModifyConstantsItem.item, ui::MenuState::Enabled);
  PaintBackground(program);
  ui.UiMenuPaint();
}

}  // namespace

void TimedDelay(Program& program, float seconds) {
  // A negative time asks for the loop rate to be measured and shown in place of a pause;
  // RunProgram passes -1 for this. Zero counts as a pause.
  if (seconds >= 0) {
    program.machine.Sleep(seconds);
    return;
  }
  program.settings.LoopsPerSecond = MeasureLoopsPerSecond();
  screen::Screen& screen = program.machine.Screen();
  screen.Write("ITERATIONS PER SECOND= ");
  screen.Write(format::StandardNumeric(program.settings.LoopsPerSecond));
  screen.EndLine();
}

void PaintBackground(Program& program) {
  screen::Screen& screen = program.machine.Screen();
  screen.SetMode(screen::Mode::Text25);
  screen.SetColors(15, program.settings.MonitorMode != 0 ? 1 : 0);
  screen.Clear();
  // Marks columns 2, 6 and so on to 78 and rows 2, 4 and so on to 24: 20 by 12, or 240 marks.
  for (int column = 2; column <= 80; column += 4) {
    for (int row = 2; row <= 25; row += 2) {
      screen.Locate(row, column);
      screen.Write("\xFA");
    }
  }
}

void Shutdown(Program& program) {
  screen::Screen& screen = program.machine.Screen();
  screen.SetColors(15, 0);
  screen.Clear();
  program.printer_log.Drain();  // the last entries reach the printer, or its deadline passes
  NoticeSessionAlarms(program);
  CloseDataFile(program, "exit");
  // Comes last, so that the front end is handed the cleared screen.
  program.machine.FrontEnd().Present(screen);
}

void RunProgram(Program& program) {
  machine::Machine& machine = program.machine;
  ui::Toolkit& ui = machine.Ui();
  machine.Screen().Clear();
  ui.UiMenuReset();
  ui.UiWindowsReset();
  // Loaded first, because the notice below reads the file name from the configuration.
  channels::LoadConfiguration(program.channels, channels::kStartConstantsFile, machine.Files());
  std::string loaded = "loaded " + NoticeName(program.channels.ConstantsFileName);
  if (!program.start_notice.empty()) loaded += "; " + program.start_notice;
  machine.Notice(loaded);
  TimedDelay(program, -1.0F);
  // The start values come before the file name and record number, which are then set on top of
  // them, and before the tick is armed with TimerStep.
  settings::SetStartValues(program.settings);
  // Named before the bar is built, so that the first menu shows it in the Floppy label.
  program.settings.DataFileName = "920601.dat";
  // The next record to read is the first, so the status says that none has been read yet.
  program.settings.RecordNumber = 1;
  BuildMenuBar(program);
  ShowKeyHint(program);  // the settings now hold their start values
  machine.Tick().Arm(program.settings.TimerStep);
  // The handler keeps a reference, so the program must stay in place for as long as ticks can
  // arrive.
  machine.SetTickHandler([&program] { RunTickHandler(program); });
  SetUpAlarmWindow(program);
  const int answer =
      ui.UiAlertBox(ui::AlertStyle::Centred, kWelcomeText, 9, 10, 14, 70, "EGA Color", "Exit", "");
  // 1 is the first button, "EGA Color"; any other answer leaves without entering the main loop.
  if (answer != 1) return;
  ShowFirstScreen(program);
  MainLoop(program);
}

}  // namespace veltrane::core
