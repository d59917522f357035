// SPDX-License-Identifier: MIT
// What a front-end does for the program: present the screen model, deliver input events, wait,
// and make sounds. The terminal, the headless (tests) and the window front-ends implement it.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>

#include "platform/frontend/event.h"
#include "platform/io/speaker.h"
#include "platform/screen/screen.h"

namespace veltrane::frontend {

// Raised by a front-end whose input has ended for good (the window closed, a test's script used
// up). It ends the program: the program's loops let it pass and never report it as a failure.
class InputEnded : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class FrontEnd : public io::Speaker {
 public:
  ~FrontEnd() override = default;

  // Draws what changed in the screen since the last drawing (the screen's damage). Called before
  // every wait and after a command's drawing. The terminal and the window draw at most about
  // sixty times a real second (frontend::PresentPace): a present that comes sooner is held and
  // drawn by the wait that follows when its time comes (or by a later present), so a fast clock
  // never waits on the drawing. The screen must outlive the waits that follow.
  virtual void Present(screen::Screen& screen) = 0;
  // The next event if one is waiting; never blocks.
  virtual std::optional<Event> Poll() = 0;
  // Blocks until an event is waiting or the clock reaches `deadline` (clock time, see time::Clock;
  // a negative deadline waits for input alone). The headless front-end with no scripted input left
  // advances its virtual clock to the deadline instead (and fails the test when there is none).
  virtual void WaitUntil(double deadline) = 0;
  // Blocks until the clock reaches `deadline` whatever input arrives (it waits for Poll), drawing
  // a held present when its time comes. The headless front-end moves its virtual clock there.
  virtual void SleepUntil(double deadline) = 0;

  // Sound: the console bell, and a tone of a frequency for a length in clock ticks (18.2 a second).
  void Bell() override = 0;
  void Tone(int frequency_hz, double ticks) override = 0;
  // The sound of a channel going into alarm: a tone where the front-end can sound one, the bell
  // where it cannot (the terminal), so that it is heard either way.
  virtual void SoundAlarm(int frequency_hz, double ticks) { Tone(frequency_hz, ticks); }

  // The notice line outside the emulated screen (frontend::NoticeLine): a short message of what
  // just happened (where a picture was saved, a file saved or loaded), shown until the next key or
  // click, and the standing status shown otherwise (the run shown, or a key hint). UTF-8. Drawn
  // with the next present. A status's kept part stays in front of notices (NoticeLine).
  virtual void Notice(const std::string& text) = 0;
  virtual void Status(const std::string& text) = 0;
};

}  // namespace veltrane::frontend
