// SPDX-License-Identifier: MIT
// veltrane-data calibrate: the report a heat-step run exists for.
#include <memory>
#include <optional>
#include <string>

#include "app/data_tool/cli/command.h"
#include "app/data_tool/cli/command_status.h"
#include "app/data_tool/cli/shared_options.h"
#include "batch/command_input.h"
#include "batch/command_output.h"
#include "calibrate/calibration.h"
#include "calibrate/calibration_plot.h"
#include "calibrate/calibration_report.h"
#include "calibrate/run_series.h"
#include "plot/plot_command.h"

namespace veltrane::app::cli {

namespace {

void WriteWhole(const std::string& name, const std::string& text) {
  const std::unique_ptr<batch::CommandOutput> out = batch::OpenCommandOutput(name);
  out->Write(text);
  out->Finish();
}

class CalibrateCommand final : public Command {
 public:
  explicit CalibrateCommand(CLI::App& command) : Command(command), settings_(command, options_) {
    command
        .add_option("--csv", csv_file_,
                    "One row per step to FILE (- for standard output, instead of the report)")
        ->option_text("FILE");
    command
        .add_option("--json", json_file_,
                    "The steps and the run to FILE (- for standard output, instead of the report)")
        ->option_text("FILE");
    command
        .add_option("--plot", plot_file_,
                    "Draw channel 13 with each fitted curve and the balance per step to FILE "
                    "(.svg, .png or .pdf)")
        ->option_text("FILE");
  }

  int Run() override {
    if (BothFromStandardInput(options_)) return UsageError(kBothFromStandardInput);
    if (batch::IsStandardStream(csv_file_) && batch::IsStandardStream(json_file_))
      return UsageError("only one of --csv and --json can go to standard output");
    const std::optional<plot::ChartFormat> format =
        plot_file_.empty() ? std::nullopt : plot::FormatOfName(plot_file_);
    if (!plot_file_.empty() && !format) return UsageError("name a .svg, .png or .pdf --plot file");
    return RunReported([&] {
      batch::RefuseOutputsOntoInputs({options_.data_file, options_.constants_file},
                                     {csv_file_, json_file_, plot_file_});
      settings_.Take();
      const calibrate::RunSeries series = calibrate::ReadRunSeries(options_);
      const calibrate::Calibration calibration = calibrate::Calibrate(
          series, calibrate::StepsOfInputPower(series), calibrate::StepSource::InputPower);
      if (format) WriteWhole(plot_file_, calibrate::CalibrationPlot(calibration, series, *format));
      if (!json_file_.empty()) WriteWhole(json_file_, calibrate::ReportJson(calibration, series));
      if (!csv_file_.empty()) WriteWhole(csv_file_, calibrate::ReportCsv(calibration, series));
      if (!batch::IsStandardStream(csv_file_) && !batch::IsStandardStream(json_file_))
        WriteWhole("-", calibrate::ReportText(calibration, series));
    });
  }

 private:
  batch::ReplayOptions options_;
  ReplaySettings settings_;
  std::string csv_file_;
  std::string json_file_;
  std::string plot_file_;
};

const bool kRegistered = RegisterCommandOf<CalibrateCommand>(
    "calibrate",
    "Calibrate a heat-step run: the cell's time constant, conductance and heat capacity per "
    "step, and the RefrigPwr that closes the energy balance");

}  // namespace

}  // namespace veltrane::app::cli
