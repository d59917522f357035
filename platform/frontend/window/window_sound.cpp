// SPDX-License-Identifier: MIT
// The square wave of the speaker, queued on SDL audio.
#include "platform/frontend/window/window_sound.h"

#include <SDL.h>
#include <alsa/error.h>

#include <cmath>
#include <cstdio>
#include <vector>

namespace veltrane::frontend::window {

namespace {

// Play opens the device through EnsureOpen on its first tone of positive length, then renders each
// tone as 16-bit mono samples and appends them to SDL's queue, so it returns without waiting for
// the sound. The wave's phase outlives each call, so a tone starts where the previous one left the
// cycle.
constexpr int kWantedRate = 44100;
constexpr Sint16 kAmplitude = 4000;  // loud enough to hear, well short of clipping
constexpr int kLowestHz = 37;        // the range the PC's SOUND accepted
constexpr int kHighestHz = 32767;

// ALSA prints every step of a failed probe (no sound card) on the error output; the one line that
// matters is ours.
void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

bool NoSound() {
  std::fprintf(stderr, "veltrane: no sound (%s)\n", SDL_GetError());
  return false;
}

}  // namespace

WindowSound::~WindowSound() {
  if (device_ != 0) SDL_CloseAudioDevice(device_);
  if (tried_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool WindowSound::EnsureOpen() {
  if (tried_) return device_ != 0;
  tried_ = true;
  snd_lib_error_set_handler(IgnoreAlsaError);
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return NoSound();
  SDL_AudioSpec wanted{};
  wanted.freq = kWantedRate;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 1;
  wanted.samples = 1024;
  SDL_AudioSpec obtained{};
  device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
  if (device_ == 0) return NoSound();
  sample_rate_ = obtained.freq;
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void WindowSound::Play(int frequency_hz, double seconds) {
  if (seconds <= 0 || !EnsureOpen()) return;
  const auto count = static_cast<std::size_t>(std::lround(seconds * sample_rate_));
  std::vector<Sint16> samples(count, 0);
  if (frequency_hz >= kLowestHz && frequency_hz <= kHighestHz) {
    // Cycles per sample: 441 Hz at 44100 gives 0.01, about 50 samples high and 50 low.
    const double step = static_cast<double>(frequency_hz) / sample_rate_;
    for (Sint16& sample : samples) {
      sample = phase_ < 0.5 ? kAmplitude : static_cast<Sint16>(-kAmplitude);
      phase_ = std::fmod(phase_ + step, 1.0);
    }
  }
  SDL_QueueAudio(device_, samples.data(), static_cast<Uint32>(samples.size() * sizeof(Sint16)));
}

}  // namespace veltrane::frontend::window
