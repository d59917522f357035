// SPDX-License-Identifier: MIT
// The PC speaker: the console bell and tones of a frequency for a length in clock ticks (18.2 a
// second). Front-ends sound them as they can; batch tools stay silent.
#pragma once

namespace veltrane::io {

class Speaker {
 public:
  virtual ~Speaker() = default;
  virtual void Bell() = 0;
  virtual void Tone(int frequency_hz, double ticks) = 0;
};

// A speaker that makes no sound (batch replays).
class SilentSpeaker final : public Speaker {
 public:
  void Bell() override {}
  void Tone(int, double) override {}
};

}  // namespace veltrane::io
