// SPDX-License-Identifier: MIT
// veltrane-data constants export|import: constants files to and from CSV.
#include <string>

#include "app/data_tool/cli/command.h"
#include "app/data_tool/cli/command_status.h"
#include "app/data_tool/cli/shared_options.h"
#include "app/data_tool/commands.h"
#include "batch/command_input.h"
#include "batch/message_line.h"

namespace veltrane::app::cli {

namespace {

// Converts a constants file to CSV or back, through two subcommands that share the input_ and
// output_ fields. Run first refuses an output that would fall on the input, then does the
// conversion chosen and prints the warnings it returns. A failure at either stage becomes the exit
// status; warnings alone leave it at 0.
class ConstantsCommand final : public Command {
 public:
  explicit ConstantsCommand(CLI::App& command) : Command(command) {
    // Exactly one subcommand must be given. Run relies on this: when export_ was not parsed, it
    // takes import as chosen.
    command.require_subcommand(1);
    export_ = command.add_subcommand("export", "Write a constants file as CSV");
    export_->add_option("FILE.CON", input_, "Constants file to read (-: standard input)")
        ->required();
    AddOutputOption(*export_, output_);
    export_->add_flag(
        "--units", units_,
        "Add each channel's unit and limits (from the .LIM file beside it) as the columns unit, "
        "low, high");
    CLI::App* import = command.add_subcommand(
        "import",
        "Make a constants file from CSV (nothing is written if any row is refused); the columns "
        "unit, low, high, when there, make the .LIM file beside it");
    import->add_option("FILE.csv", input_, "UTF-8 CSV to read (-: standard input)")->required();
    import->add_option("OUT.CON", output_, "Constants file to write (-: standard output)")
        ->required();
  }

  int Run() override {
    // Run under a RunReported of its own, so that a refusal returns its status before either
    // conversion starts.
    if (const int refused =
            RunReported([&] { batch::RefuseOutputsOntoInputs({input_}, {output_}); });
        refused != 0) {
      return refused;
    }
    if (export_->parsed()) {
      return RunReported([&] {
        // The range is evaluated once, before the loop, so the export is over by the time its
        // first warning is printed.
        for (const std::string& warning :
             ExportConstants(input_, *batch::OpenCommandOutput(output_), units_))
          batch::PrintWarning(warning);
      });
    }
    // Import is handed the output's name rather than an open output, so nothing is opened here
    // before the rows are judged.
    return RunReported([&] {
      for (const std::string& warning : ImportConstants(input_, output_))
        batch::PrintWarning(warning);
    });
  }

 private:
  std::string input_;
  std::string output_;
  bool units_ = false;
  CLI::App* export_ = nullptr;
};

const bool kRegistered =
    RegisterCommandOf<ConstantsCommand>("constants", "Convert constants files to and from CSV");

}  // namespace

}  // namespace veltrane::app::cli
