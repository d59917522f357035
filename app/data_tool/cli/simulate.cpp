// SPDX-License-Identifier: MIT
// veltrane-data simulate: a data file of a day on the rig, made by the rig model.
#include "simulate/simulate.h"
#include "app/data_tool/cli/cli_checks.h"
#include "app/data_tool/cli/command.h"
#include "app/data_tool/cli/command_status.h"
#include "batch/command_input.h"

namespace veltrane::app::cli {

namespace {

class SimulateCommand final : public Command {
 public:
  explicit SimulateCommand(CLI::App& command) : Command(command) {
    command
        .add_option("OUT.DAT", options_.data_file,
                    "Data file to write (replaced only when all is written)")
        ->required();
    command.add_option("--records", options_.records, "Records to write (required)")
        ->option_text("N")
        ->required()
        ->transform(Decimal())
        ->check(AtLeast(0));
    command.add_option("--seed", options_.seed, "Seed of the rig's changes and noise (default 1)")
        ->option_text("S")
        ->transform(Decimal());
    command
        .add_option("--constants", options_.constants_file,
                    "Make the counts for these scale factors and offsets (default: 10 and 0)")
        ->option_text("FILE.CON");
    command
        .add_option("--display-interval", options_.display_interval,
                    "Seconds between records, a multiple of 10 (default 60)")
        ->option_text("S")
        ->transform(Decimal())
        ->check(TickMultiple());
  }

  int Run() override {
    return RunReported([&] {
      batch::RefuseOutputsOntoInputs({options_.constants_file}, {options_.data_file});
      simulate::SimulateDataFile(options_);
    });
  }

 private:
  simulate::SimulateOptions options_;
};

const bool kRegistered = RegisterCommandOf<SimulateCommand>(
    "simulate", "Write a data file of a day on the rig, made by the rig model");

}  // namespace

}  // namespace veltrane::app::cli
