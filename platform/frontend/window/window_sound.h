// SPDX-License-Identifier: MIT
// The PC speaker in the window front-end: tones as a square wave queued on an SDL audio device,
// opened on the first sound. Where no audio device can be opened (no sound card) the speaker stays
// silent, and one line on the error output says so.
#pragma once

#include <cstdint>

namespace veltrane::frontend::window {

class WindowSound {
 public:
  WindowSound() = default;
  ~WindowSound();
  WindowSound(const WindowSound&) = delete;
  WindowSound& operator=(const WindowSound&) = delete;

  // Queues a tone after those still sounding, as the speaker played them one after another.
  // A frequency outside 37..32767 Hz is a rest of the same length.
  void Play(int frequency_hz, double seconds);
  // Whether an audio device is open (false before the first sound and where none could be).
  bool Open() const { return device_ != 0; }

 private:
  bool EnsureOpen();

  std::uint32_t device_ = 0;
  int sample_rate_ = 0;
  bool tried_ = false;
  double phase_ = 0.0;  // of the square wave, in cycles, carried from tone to tone
};

}  // namespace veltrane::frontend::window
