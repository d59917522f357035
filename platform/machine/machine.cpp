// SPDX-License-Identifier: MIT
#include "platform/machine/machine.h"

#include <filesystem>

#include "platform/picture/screen_snapshots.h"
#include "platform/runtime/runtime_error.h"
#include "platform/ui/key_help_window.h"
#include "platform/ui/toolkit.h"

namespace veltrane::machine {

// Ties the clock's ticks, the operator's events and the screen together for the running program.
// Step runs the tick handler, while the calls that wait present the screen first, so what was
// drawn is handed over before they block. InKey, Poll and Wait all draw on NextEvent, which deals
// with the help, window and picture keys itself. HoldWindow reads the front end directly instead,
// so those keys cannot open a second window over the one it holds.
Machine::Machine(frontend::FrontEnd& front_end, time::Clock& clock, io::PortIo& ports,
                 const files::DriveMap& drives)
    : front_end_(front_end),
      clock_(clock),
      ports_(ports),
      drives_(drives),
      tick_(clock),
      files_(drives),
      ui_(std::make_unique<ui::Toolkit>(screen_, *this)),
      snapshots_(std::make_unique<picture::ScreenSnapshots>()) {}

Machine::~Machine() = default;

void Machine::Step() {
  // The test of in_handler_ comes first, so a Step made from inside the handler returns without
  // polling the tick or taking a mark. Otherwise one call takes at most one mark and runs the
  // handler at most once.
  if (in_handler_ || !tick_.Poll() || !tick_.TakeMark()) return;
  in_handler_ = true;
  try {
    if (tick_handler_) tick_handler_();
  } catch (...) {
    in_handler_ = false;  // a handler that raised may run again at the next mark
    throw;
  }
  in_handler_ = false;
}

void Machine::Idle() {
  front_end_.Present(screen_);
  front_end_.WaitUntil(tick_.NextDue());
}

void Machine::AwaitInput(double seconds) {
  front_end_.Present(screen_);
  front_end_.WaitUntil(clock_.Now() + seconds);
}

// Events that are not keys are dropped on the way to the first key; with no event left the result
// is an empty string.
std::string Machine::InKey() {
  while (const auto event = NextEvent()) {
    if (event->IsKey()) return event->KeyText();
  }
  return {};
}

std::optional<frontend::Event> Machine::Poll() { return NextEvent(); }

frontend::Event Machine::Wait() {
  for (;;) {
    front_end_.Present(screen_);
    if (auto event = NextEvent()) return *event;
    front_end_.WaitUntil(-1.0);
  }
}

// Loops until an event is left for the caller or none waits. The order of the tests settles
// clashes: F1 wins over a window key set to the same code, and the window key wins over F12.
// Without a show_window_ the window key passes through as an ordinary event. Help holds the screen
// until it is closed, so even Poll can block here.
std::optional<frontend::Event> Machine::NextEvent() {
  for (;;) {
    std::optional<frontend::Event> event = front_end_.Poll();
    if (event && event->IsExtended(frontend::scan::kF1)) {
      ShowKeyHelp();
      continue;
    }
    if (event && show_window_ && event->IsExtended(window_key_)) {
      show_window_();
      continue;
    }
    if (!event || !event->IsExtended(frontend::scan::kF12)) return event;
    SaveScreenPicture();
  }
}

// A picture that cannot be taken must not cost the operator the run: every failure is a notice.
// A directory the operator may not write (the installed sample rig) gets the advice where to work.
void Machine::SaveScreenPicture() {
  // The error_code form reports a missing working directory without throwing, which matters
  // because this line stands outside the try; the picture is then saved under ".".
  std::error_code gone;
  const std::filesystem::path here = std::filesystem::current_path(gone);
  try {
    // Named after the host's time of day, which a fast clock leaves far behind.
    const std::string stem = picture::PictureStem(clock_.HostDateText(), clock_.HostTimeText());
    const std::filesystem::path saved = snapshots_->Save(screen_, gone ? "." : here, stem);
    front_end_.Notice("veltrane: screen saved as " + saved.string());
  } catch (const runtime::RuntimeError& error) {
    if (error.Code() != runtime::ErrorCode::PermissionDenied) {
      front_end_.Notice(error.what());
      return;
    }
    front_end_.Notice(std::string(error.what()) +
                      "; start veltrane in a copy of this directory (cp -r " + here.string() +
                      " ~/rig) or from the desktop entry, which works in ~/veltrane");
  } catch (const std::exception& error) {
    front_end_.Notice(std::string("veltrane: no picture of the screen: ") + error.what());
  }
}

void Machine::SetWindowKey(std::uint8_t scan_code, std::function<void()> show) {
  window_key_ = scan_code;
  show_window_ = std::move(show);
}

// The caller must copy `before` ahead of drawing its window, since that copy is what returns to
// the screen at the end. Escape or the window's own key closes it; other events go to `take`, or
// are dropped when it is empty.
void Machine::HoldWindow(std::uint8_t scan_code, const screen::Screen& before,
                         const std::function<void(const frontend::Event&)>& take) {
  screen_.ShowCursor(false);
  for (;;) {
    front_end_.Present(screen_);
    front_end_.WaitUntil(-1.0);
    const std::optional<frontend::Event> event = front_end_.Poll();
    if (!event) continue;
    if (event->IsChar(frontend::kEscape) || event->IsExtended(scan_code)) break;
    if (event->IsExtended(frontend::scan::kF12)) {
      SaveScreenPicture();
    } else if (take) {
      take(*event);
    }
  }
  screen_.Restore(before);
  front_end_.Present(screen_);
}

void Machine::ShowKeyHelp() {
  const screen::Screen before = screen_;
  {
    // The inner block ends the window's life before the last Restore. HoldWindow has already
    // restored the screen by then, and the window's destructor writes to it once more.
    const ui::KeyHelpWindow window(screen_, Place(), started_with_, ui_->Scheme());
    HoldWindow(frontend::scan::kF1, before, {});
  }
  screen_.Restore(before);  // the window put back what was under it as it went
}

void Machine::Sleep(double seconds) {
  // Presenting comes before the clock is read, so time spent handing over the screen does not
  // shorten the sleep.
  front_end_.Present(screen_);
  front_end_.SleepUntil(clock_.Now() + seconds);
}

}  // namespace veltrane::machine
