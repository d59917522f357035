// SPDX-License-Identifier: MIT
// veltrane-data simulate: a data file of a day on the rig, made by the rig model.
#include "simulate/simulate.h"

#include <map>
#include <string>

#include "app/data_tool/cli/cli_checks.h"
#include "app/data_tool/cli/command.h"
#include "app/data_tool/cli/command_status.h"
#include "batch/command_input.h"
#include "board/rig/rig_constants.h"

namespace veltrane::app::cli {

namespace {

// Writes a data file of simulated records, either of a day on the rig or of a heat programme. The
// parser fills options_ and rig_ directly where it can; the rig's constants and the start time
// wait as text, and Run() converts them before it calls SimulateDataFile. This table holds the
// words --programme accepts, with the value each one becomes. HeatProgramme::None has no word
// here, so it can stand for an option not given.
const std::map<std::string, heat::HeatProgramme> kProgrammes = {
    {"hilo", heat::HeatProgramme::HiLo},
    {"sawtooth", heat::HeatProgramme::SawTooth},
    {"random", heat::HeatProgramme::RandomHeat}};

class SimulateCommand final : public Command {
 public:
  explicit SimulateCommand(CLI::App& command) : Command(command) {
    command
        .add_option("OUT.DAT", options_.data_file,
                    "Data file to write (replaced only when all is written)")
        ->required();
    // The steps run in the order Decimal(), then AtLeast(0), then conversion; 0 records is
    // accepted.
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
    command
        .add_option("--start", start_,
                    "The first record's date and time, ISO 8601 local (default "
                    "1992-06-01T08:00:00)")
        ->option_text("TIME")
        ->check(IsoTime());
    // The help text takes its keys from RigConstantsHelp(), so the list need not be repeated here.
    // The check reports a bad entry while parsing, before Run() parses the same text for its
    // values.
    command
        .add_option("--rig", rig_text_,
                    "The rig's constants, KEY=VALUE,... (" + board::RigConstantsHelp() + ")")
        ->option_text("KEY=VALUE,...")
        ->check(RigConstantsCheck());
    // The pointer is kept because --balance-time below refers to it. CheckedTransformer replaces
    // the word with its value from the table and refuses words that are not in it.
    CLI::Option* programme =
        command
            .add_option("--programme", programme_,
                        "A heat-step run of a heat programme instead of a day: hilo, sawtooth or "
                        "random, switched on at the start on a cold rig")
            ->option_text("NAME")
            ->transform(CLI::CheckedTransformer(kProgrammes));
    // Goes straight into rig_, but needs() makes the parser refuse it without --programme, as only
    // a programme has levels to time.
    command
        .add_option("--balance-time", rig_.balance_time,
                    "Seconds a level lasts (hilo, sawtooth) or between random levels (default "
                    "1200)")
        ->option_text("S")
        ->needs(programme)
        ->transform(Decimal())
        ->check(TickMultiple());
  }

  int Run() override {
    return RunReported([&] {
      // Keeps OUT.DAT from replacing the constants file that the counts are made for; it must run
      // before anything is written.
      batch::RefuseOutputsOntoInputs({options_.constants_file}, {options_.data_file});
      rig_.constants = board::ParseRigConstants(rig_text_);
      // A time names a span and the run starts at its first second: 1992-06-01T08:30 gives
      // 08:30:00. Without --start the default in options_ holds.
      if (!start_.empty()) options_.start = IsoSpanOf(start_).first;
      // Only a chosen programme is copied, so otherwise rig_ keeps its own default and a day is
      // simulated.
      if (programme_ != heat::HeatProgramme::None) rig_.programme = programme_;
      simulate::SimulateDataFile(options_, rig_);
    });
  }

 private:
  simulate::SimulateOptions options_;
  simulate::RigChoice rig_;
  std::string rig_text_;
  std::string start_;
  heat::HeatProgramme programme_ = heat::HeatProgramme::None;
};

const bool kRegistered = RegisterCommandOf<SimulateCommand>(
    "simulate", "Write a data file of a day on the rig, made by the rig model");

}  // namespace

}  // namespace veltrane::app::cli
