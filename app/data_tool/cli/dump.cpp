// SPDX-License-Identifier: MIT
// veltrane-data dump: the records of a data file as CSV.
#include <cstdint>
#include <string>

#include "app/data_tool/available_cores.h"
#include "app/data_tool/cli/cli_checks.h"
#include "app/data_tool/cli/command.h"
#include "app/data_tool/cli/command_status.h"
#include "app/data_tool/cli/shared_options.h"
#include "app/data_tool/commands.h"
#include "batch/command_input.h"

namespace veltrane::app::cli {

namespace {

// Gathers the choice of records for a CSV dump and hands it to DumpDataFile. The constructor binds
// the options to fields, several of them directly inside range_. Run checks the output against the
// input, completes range_ with the count and the time limits, loads the run log's events when
// asked, and only then starts the dump.
class DumpCommand final : public Command {
 public:
  explicit DumpCommand(CLI::App& command) : Command(command) {
    command.add_option("FILE.DAT", input_, "Data file to read (-: standard input)")->required();
    // The transform comes before the check: "010" is 10 when AtLeast(1) sees it, and "000" becomes
    // "0" and is refused.
    command.add_option("--from", range_.from, "First record, counted from 1 (default 1)")
        ->option_text("N")
        ->transform(Decimal())
        ->check(AtLeast(1));
    count_option_ =
        command.add_option("--count", count_, "At most N records (default: to the end)");
    count_option_->option_text("N")->transform(Decimal())->check(AtLeast(0));
    selection_.AddTo(command);
    command
        .add_option("--where", where_,
                    "Only the records for which EXPR holds, as 'count13 > 5000 and gas < 4': "
                    "countN, record, elapsed_seconds, gas; < <= > >= == !=, and or !, arithmetic")
        ->option_text("EXPR");
    AddOutputOption(command, output_);
    command
        .add_option("--jobs", jobs_,
                    "Threads at work: one reads, the others print rows (default: the cores "
                    "available)")
        ->option_text("N")
        ->check(CLI::Range(1, 1024));
    command.add_flag("--events", events_,
                     "A last column: the latest event of each record in the run log beside the "
                     "data file");
  }

  int Run() override {
    if (const int refused =
            RunReported([&] { batch::RefuseOutputsOntoInputs({input_}, {output_}); });
        refused != 0) {
      return refused;
    }
    // Asks the option whether it was given, not count_ for its value: --count 0 is a valid request
    // for no records, while without the option range_.count keeps its initial value, to the end.
    if (*count_option_) range_.count = count_;
    return RunReported([&] {
      // Writes the time limits into range_ through its arguments, and so has to precede the dump.
      selection_.Take(range_.since, range_.until);
      // Holds the events for the length of the dump, which gets a plain pointer to them; null
      // means that no events column was asked for.
      const std::shared_ptr<const tables::RecordEvents> events =
          events_ ? RecordEventsBeside(input_) : nullptr;
      // The output is opened as an argument of this call and closed when the call is over. A
      // failure in the lines above therefore leaves it unopened.
      DumpDataFile(input_, range_, selection_.strict, jobs_, *batch::OpenCommandOutput(output_),
                   where_, events.get());
    });
  }

 private:
  std::string input_;
  std::string output_;
  std::string where_;
  batch::RecordSelection range_;
  std::int64_t count_ = 0;
  CLI::Option* count_option_ = nullptr;
  SelectionOptions selection_;
  // The default when --jobs is not given, at least 1. The range check on the option applies to a
  // value from the command line, not to this one.
  int jobs_ = AvailableCores();
  bool events_ = false;
};

const bool kRegistered =
    RegisterCommandOf<DumpCommand>("dump", "Write the records of a data file as CSV");

}  // namespace

}  // namespace veltrane::app::cli
