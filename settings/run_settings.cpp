// SPDX-License-Identifier: MIT
#include "settings/run_settings.h"

namespace veltrane::settings {

// Gives start values to the settings listed here and leaves the other fields as they were: the
// monitor mode, the HiLo and saw-tooth switches, the run clock and the display and plot due flags,
// among others.
void SetStartValues(RunSettings& settings) {
  settings.SamplesToAverage = 100;
  settings.TimerStep = 10;
  settings.DisplayOn = 1;
  settings.FloppyOn = 0;
  settings.LptOn = 0;
  settings.LptLongDue = 0;
  settings.PlotOn = 1;
  settings.RandomHeatOn = 0;
  settings.DisplayInterval = kStartDisplayInterval;
  settings.LptInterval = 360;
  settings.PlotInterval = 60;
  settings.DiskWriteInterval = 60;
  settings.BalanceTime = 1200;
  settings.GasInterval = 10;
  settings.RandomHeatSeconds = 0;
  settings.RefrigPwr = kStartRefrigPwr;
  settings.GasValue = 5.0F;
  settings.AutoTrackOn = 0;
  settings.GasOn = 0;
}

}  // namespace veltrane::settings
