// SPDX-License-Identifier: MIT
// The program's settings and run state: one record, alive from start-up to exit, never saved.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <string>

namespace veltrane::settings {

// 2.0065 as the single whose bit pattern is 40006A7F: the nearest single to it, written as the bits
// the program starts from.
inline const float kStartRefrigPwr = std::bit_cast<float>(std::uint32_t{0x40006A7F});
inline constexpr std::int16_t kStartDisplayInterval = 60;

struct RunSettings {
  // Settings, shown in the menu labels.
  std::int16_t SamplesToAverage = 0;
  std::int16_t TimerStep = 0;
  std::int16_t DisplayOn = 0;
  std::int16_t FloppyOn = 0;
  std::int16_t LptOn = 0;
  std::int16_t PlotOn = 0;
  std::int16_t RandomHeatOn = 0;
  std::int16_t DisplayInterval = 0;
  std::int16_t PlotInterval = 0;
  std::int16_t DiskWriteInterval = 0;
  std::int16_t LptInterval = 0;
  std::int16_t BalanceTime = 0;
  std::int16_t GasInterval = 0;
  std::int32_t RandomHeatSeconds = 0;
  float RefrigPwr = 0.0F;
  float GasValue = 0.0F;
  std::int16_t AutoTrackOn = 0;
  std::int16_t GasOn = 0;
  std::int16_t SawToothOn = 0;
  std::int16_t HiLoOn = 0;
  std::int16_t FastGasOn = 0;
  std::array<std::int16_t, 3> TrackedVariables{};
  std::int16_t MonitorMode = 0;
  std::string DataFileName;
  std::string CommentText;

  // Run state.
  std::int32_t ElapsedSeconds = 0;
  std::int64_t RecordNumber = 0;  // counts past 32767 rather than fail
  std::int16_t StopRequested = 0;
  std::int16_t DisplayDue = 0;
  std::int16_t PlotDue = 0;
  std::int16_t LptDue = 0;
  std::int16_t LptLongDue = 0;
  std::int16_t ExitRequested = 0;
  float LoopsPerSecond = 0.0F;
};

// Sets the settings to their start values, in the order the program has always set them.
void SetStartValues(RunSettings& settings);

// MonitorMode of the EGA colour monitor; 0 (and any other value) is the monochrome monitor.
inline constexpr std::int16_t kColorMonitor = -1;
inline bool IsColorMonitor(const RunSettings& settings) {
  return settings.MonitorMode == kColorMonitor;
}

// A switch command: 1 when it was 0, else 0.
inline void Toggle(std::int16_t& switch_field) { switch_field = switch_field == 0 ? 1 : 0; }

}  // namespace veltrane::settings
