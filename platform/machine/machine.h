// SPDX-License-Identifier: MIT
// The old PC as the program reaches it: screen, keyboard and mouse, clock and periodic tick,
// speaker, board ports, files, the widget toolkit. One Machine is made in main and handed to the
// program; tests make one on the headless front-end.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/files/drive_map.h"
#include "platform/files/file_numbers.h"
#include "platform/frontend/front_end.h"
#include "platform/io/port_io.h"
#include "platform/printer/printer.h"
#include "platform/screen/screen.h"
#include "platform/time/clock.h"
#include "platform/time/periodic_tick.h"
#include "platform/ui/event_source.h"

namespace veltrane::ui {
class Toolkit;
}
namespace veltrane::picture {
class ScreenSnapshots;
}

namespace veltrane::machine {

class Machine final : public ui::EventSource {
 public:
  Machine(frontend::FrontEnd& front_end, time::Clock& clock, io::PortIo& ports,
          const files::DriveMap& drives);
  ~Machine() override;
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  screen::Screen& Screen() { return screen_; }
  frontend::FrontEnd& FrontEnd() { return front_end_; }
  time::Clock& Clock() { return clock_; }
  time::PeriodicTick& Tick() { return tick_; }
  io::PortIo& Ports() { return ports_; }
  const files::DriveMap& Drives() const { return drives_; }
  files::FileNumbers& Files() { return files_; }
  ui::Toolkit& Ui() { return *ui_; }

  // The tick handler runs only here: at the step points of the program's own code (every pass of
  // every loop, between the steps of a command), once per pending mark, never nested.
  void SetTickHandler(std::function<void()> handler) { tick_handler_ = std::move(handler); }
  void Step();

  // A loop pass that found nothing to do: present the screen, then wait for input or the next tick,
  // whichever comes first.
  void Idle();
  // Presents the screen and waits up to `seconds` for input (less when a key is waiting).
  void AwaitInput(double seconds);

  // A read without waiting, as the program reads keys: "" when none, one character, or "\0" and
  // the scan code of an extended key. Clicks are dropped here. F12 never reaches the program,
  // here or through Poll and Wait: it saves a picture of the screen as a PNG in the current
  // directory and tells where through the front-end's notice (a failure too). Nor does F1: it
  // shows the keys of the place the operator is in (see ui::EventSource::Place) until Escape;
  // the program waits meanwhile, as in a dialog, and its screen comes back as it was.
  std::string InKey();

  // A window of the program's own shown when the extended key `scan_code` comes, wherever keys
  // are read, as F1's window is (the F2 alarm window): `show` draws it and holds it with
  // HoldWindow.
  void SetWindowKey(std::uint8_t scan_code, std::function<void()> show);
  // Holds a window drawn over the screen (`before` the screen as it was): waits for keys until
  // Escape or the extended key `scan_code`, hands every other key to `take` (which may draw the
  // window again), takes pictures with F12, then puts the screen back exactly as `before`. The
  // program waits meanwhile, as in a dialog.
  void HoldWindow(std::uint8_t scan_code, const screen::Screen& before,
                  const std::function<void(const frontend::Event&)>& take);

  // EventSource for the toolkit: presents before it waits; never runs the tick handler.
  std::optional<frontend::Event> Poll() override;
  frontend::Event Wait() override;

  // The lines F1's window ends with: the options the program was started with, where the live
  // view listens (UTF-8).
  void SetStartedWith(std::vector<std::string> lines) { started_with_ = std::move(lines); }

  // Where printed lists go: "|command" or a file path (the --printer option).
  void SetPrinterDestination(std::string destination) { printer_ = std::move(destination); }
  const std::string& PrinterDestination() const { return printer_; }

  // The notice line outside the emulated screen (see FrontEnd::Notice): what a command just did,
  // and the standing status.
  void Notice(const std::string& text) { front_end_.Notice(text); }
  void Status(const std::string& text) { front_end_.Status(text); }

  void Bell() override { front_end_.Bell(); }
  void Tone(int frequency_hz, double ticks) { front_end_.Tone(frequency_hz, ticks); }
  void SoundAlarm(int frequency_hz, double ticks) { front_end_.SoundAlarm(frequency_hz, ticks); }
  // Waits on the clock (the program's busy-wait delays become real waits).
  void Sleep(double seconds);

 private:
  frontend::FrontEnd& front_end_;
  time::Clock& clock_;
  io::PortIo& ports_;
  const files::DriveMap& drives_;
  screen::Screen screen_;
  time::PeriodicTick tick_;
  files::FileNumbers files_;
  std::unique_ptr<ui::Toolkit> ui_;
  std::function<void()> tick_handler_;
  bool in_handler_ = false;
  std::string printer_{printer::kDefaultPrinter};
  std::unique_ptr<picture::ScreenSnapshots> snapshots_;
  std::vector<std::string> started_with_;
  std::uint8_t window_key_ = 0;
  std::function<void()> show_window_;

  // The front-end's next event, the F12 presses taken out.
  std::optional<frontend::Event> NextEvent();
  void SaveScreenPicture();
  // F1: the keys of the place at hand over the screen until Escape, then the screen as it was.
  void ShowKeyHelp();
};

}  // namespace veltrane::machine
