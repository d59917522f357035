// SPDX-License-Identifier: MIT
// veltrane-data calibrate: the report a heat-step run exists for.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/data_tool/cli/command.h"
#include "app/data_tool/cli/command_status.h"
#include "app/data_tool/cli/shared_options.h"
#include "batch/command_input.h"
#include "batch/command_output.h"
#include "calibrate/calibration.h"
#include "calibrate/calibration_plot.h"
#include "calibrate/calibration_report.h"
#include "calibrate/run_log_steps.h"
#include "calibrate/run_series.h"
#include "plot/plot_command.h"
#include "tables/run_log_reader.h"

namespace veltrane::app::cli {

namespace {

// Fits a replayed heat-step run and writes the result as text, CSV or JSON, with a plot on
// request. Run reads the run log when there is one, replays the data into a series, perhaps a
// second time at the recorded RefrigPwr, and takes the steps from the log or else from the input
// power. Report and plot both go through WriteWhole, which receives finished text, so a fit that
// fails has opened no output.
void WriteWhole(const std::string& name, const std::string& text) {
  const std::unique_ptr<batch::CommandOutput> out = batch::OpenCommandOutput(name);
  out->Write(text);
  out->Finish();
}

// options_ is shared: settings_ fills it from the command line, and Run may then change its
// refrig_power before replaying again.
class CalibrateCommand final : public Command {
 public:
  explicit CalibrateCommand(CLI::App& command) : Command(command), settings_(command, options_) {
    CLI::Option* csv =
        command.add_flag("--csv", csv_, "One CSV row per step instead of the report");
    command.add_flag("--json", json_, "The steps and the run as JSON instead of the report")
        ->excludes(csv);
    AddOutputOption(command, output_file_);
    command
        .add_option("--plot", plot_file_,
                    "Draw channel 13 with each fitted curve and the balance per step to FILE "
                    "(.svg, .png or .pdf)")
        ->option_text("FILE");
  }

  int Run() override {
    if (BothFromStandardInput(options_)) return UsageError(kBothFromStandardInput);
    // No format has two meanings here: without --plot no plot is wanted, while with it the file's
    // ending was not recognised, which is a usage error.
    const std::optional<plot::ChartFormat> format =
        plot_file_.empty() ? std::nullopt : plot::FormatOfName(plot_file_);
    if (!plot_file_.empty() && !format) return UsageError("name a .svg, .png or .pdf --plot file");
    return RunReported([&] {
      batch::RefuseOutputsOntoInputs({options_.data_file, options_.constants_file},
                                     {output_file_, plot_file_});
      // Completes options_, so it has to come before the first ReadRunSeries.
      settings_.Take();
      const std::optional<std::string> log_path = tables::RunLogBeside(options_.data_file);
      std::optional<tables::RunLog> log;
      if (log_path) log = tables::ReadRunLog(*log_path);
      calibrate::RunSeries series = calibrate::ReadRunSeries(options_);
      // A --refrig-power given on the command line wins over the log. An empty series has no last
      // record to look up in the log.
      if (log && Cli().count("--refrig-power") == 0 && !series.points.empty()) {
        // Replayed again at the RefrigPwr the run was recorded with, when it was another.
        const std::optional<double> recorded =
            calibrate::RefrigPowerOfRunLog(*log, series.points.back().record);
        // The recorded double is narrowed first, as it is when stored below. The double 0.1 does
        // not equal the single 0.1, so without the cast an equal setting would cost a second
        // replay.
        if (recorded && static_cast<float>(*recorded) != options_.refrig_power) {
          options_.refrig_power = static_cast<float>(*recorded);
          series = calibrate::ReadRunSeries(options_);
        }
      }
      std::optional<std::vector<calibrate::StepStart>> logged;
      // Taken only after the possible second replay, so that the steps are matched to the series
      // that is fitted.
      if (log) logged = calibrate::StepsOfRunLog(*log, series);
      // The source passed on tells three cases apart: steps taken from the log, a log that gave
      // none so that the input power is used beside it, and no log at all.
      const calibrate::Calibration calibration =
          logged ? calibrate::Calibrate(series, *logged, calibrate::StepSource::RunLog)
                 : calibrate::Calibrate(series, calibrate::StepsOfInputPower(series),
                                        log ? calibrate::StepSource::InputPowerBesideLog
                                            : calibrate::StepSource::InputPower);
      // The plot goes first: if drawing or writing it throws, the report is not written.
      if (format) WriteWhole(plot_file_, calibrate::CalibrationPlot(calibration, series, *format));
      WriteWhole(output_file_, json_  ? calibrate::ReportJson(calibration, series)
                               : csv_ ? calibrate::ReportCsv(calibration, series)
                                      : calibrate::ReportText(calibration, series));
    });
  }

 private:
  // Must stay declared before settings_, which is constructed with a reference to it.
  batch::ReplayOptions options_;
  ReplaySettings settings_;
  bool csv_ = false;
  bool json_ = false;
  std::string output_file_;
  std::string plot_file_;
};

const bool kRegistered = RegisterCommandOf<CalibrateCommand>(
    "calibrate",
    "Calibrate a heat-step run: the cell's time constant, conductance and heat capacity per "
    "step, and the RefrigPwr that closes the energy balance");

}  // namespace

}  // namespace veltrane::app::cli
