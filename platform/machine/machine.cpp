#include "platform/machine/machine.h"

#include "platform/ui/toolkit.h"

namespace veltrane::machine {

Machine::Machine(frontend::FrontEnd& front_end, time::Clock& clock, io::PortIo& ports,
                 const files::DriveMap& drives)
    : front_end_(front_end),
      clock_(clock),
      ports_(ports),
      drives_(drives),
      tick_(clock),
      files_(drives),
      ui_(std::make_unique<ui::Toolkit>(screen_, *this)) {}

Machine::~Machine() = default;

void Machine::Step() {
  if (in_handler_ || !tick_.Poll() || !tick_.TakeMark()) return;
  in_handler_ = true;
  if (tick_handler_) tick_handler_();
  in_handler_ = false;
}

void Machine::Idle() {
  front_end_.Present(screen_);
  front_end_.WaitUntil(tick_.NextDue());
}

std::string Machine::InKey() {
  while (const auto event = front_end_.Poll()) {
    if (event->IsKey()) return event->KeyText();
  }
  return {};
}

std::optional<frontend::Event> Machine::Poll() { return front_end_.Poll(); }

frontend::Event Machine::Wait() {
  for (;;) {
    front_end_.Present(screen_);
    if (auto event = front_end_.Poll()) return *event;
    front_end_.WaitUntil(-1.0);
  }
}

void Machine::Sleep(double seconds) {
  front_end_.Present(screen_);
  clock_.SleepUntil(clock_.Now() + seconds);
}

}  // namespace veltrane::machine
