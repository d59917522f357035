#include "core/menu_definition.h"

namespace veltrane::core {

std::string LabelNumber(long value) {
  return value < 0 ? std::to_string(value) : " " + std::to_string(value);
}

std::vector<MenuEntryDefinition> MenuBarEntries(const settings::RunSettings& s) {
  auto n = [](long value) { return LabelNumber(value); };
  return {
      {1, 0, "Run", 1},
      {1, 1, "Continue               ", 1},
      {1, 3, "Start Run              ", 1},
      {1, 4, "End Run                ", 1},
      {1, 5, "Change DisK            ", 8},
      {1, 10, "eXit                  ", 2},
      {2, 0, "Channels", 1},
      {2, 1, "SaveConstants          ", 1},
      {2, 2, "ModifyConstants        ", 1},
      {2, 3, "GetConstants           ", 1},
      {2, 4, "NameSetupFile          ", 1},
      {2, 5, "PlotDataSave           ", 1},
      {2, 6, "RestorePlotData        ", 1},
      {3, 0, "Jobs", 1},
      {3, 1, "RandomHeatChange-Secs  " + n(s.RandomHeatSeconds), 1},
      {3, 2, "ComputeConstantsMatrix ", 1},
      {3, 3, "PrintMuxLabels         ", 1},
      {3, 4, "StartEnergyBalance     ", 1},
      {3, 5, "MonoMonitorSet         ", 1},
      {3, 6, "InvertCellCurrent      ", 1},
      {3, 7, "Adjust PowerOutOfCal   ", 1},
      {3, 8, "JouleSumReset          ", 1},
      {3, 9, "GasReset               ", 1},
      {3, 10, "SawTooth              " + n(s.SawToothOn), 4},
      {3, 11, "HiLo                  " + n(s.HiLoOn), 1},
      {4, 0, "Output", 1},
      {4, 1, "Lpt On/Off      " + n(s.LptOn), 1},
      {4, 2, "Floppy On/Off = " + s.DataFileName, 1},
      {4, 3, "Display On/Off  " + n(s.DisplayOn), 1},
      {4, 4, "Plot On/Off     " + n(s.PlotOn), 1},
      {4, 5, "EnterComment    ", 1},
      {4, 6, "Gas On/Off      " + n(s.GasOn), 1},
      {4, 7, "AutoTrack On/Off" + n(s.AutoTrackOn), 1},
      {4, 8, "WriteFastGas    ", 1},
      {5, 0, "Analyze                ", 1},
      {5, 1, "PlotChannel            ", 1},
      {6, 0, "SetDAC", 1},
      {6, 1, "DACChannelSetup        ", 1},
      {6, 2, "AllDACLoad             ", 1},
      {6, 3, "SingleDACLoad-NotWorking ", 1},
      {7, 0, "WorkSet", 1},
      {7, 1, "NumberOfSamplesToAverage " + n(s.SamplesToAverage), 1},
      {7, 2, "DisplayIntervalSet       " + n(s.DisplayInterval), 1},
      {7, 3, "PlotIntervalSet          " + n(s.PlotInterval), 1},
      {7, 4, "WriteDiskIntervalSet     " + n(s.DiskWriteInterval), 1},
      {7, 5, "LptIntervalSet           " + n(s.LptInterval), 1},
      {7, 6, "CellBalanceTimeSet       " + n(s.BalanceTime), 1},
      {7, 7, "GasIntervalSet           " + n(s.GasInterval), 1},
  };
}

std::array<int, 7> MenuColours(int monitor_mode) {
  if (monitor_mode == settings::kColorMonitor) return {0, 7, 4, 8, 15, 0, 12};
  return {0, 7, 15, 8, 7, 0, 15};
}

}  // namespace veltrane::core
