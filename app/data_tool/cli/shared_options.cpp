// SPDX-License-Identifier: MIT
#include "app/data_tool/cli/shared_options.h"

#include "app/data_tool/cli/cli_checks.h"
#include "batch/command_input.h"

namespace veltrane::app::cli {

// Declares options that several commands share and, after the parse, carries their values into the
// settings of a replay. It works in two steps: the constructor and the Add functions bind options
// to variables, which must outlive the parse, and the Take functions later convert what was kept
// as text. A command therefore calls Take() after parsing and before it uses the options.
void AddOutputOption(CLI::App& command, std::string& output) {
  command
      .add_option(
          "-o,--output", output,
          "Write to FILE (replaced only when the command succeeds); - or none: standard output")
      ->option_text("FILE");
}

void SelectionOptions::AddTo(CLI::App& command) {
  command
      .add_option("--since", since,
                  "Only records dated at or after TIME (ISO 8601: 1992-06-01, 1992-06-01T08:30, "
                  "1992-06-01T08:30:15)")
      ->option_text("TIME")
      ->check(IsoTime());
  command
      .add_option("--until", until,
                  "Only records dated at or before TIME (a day or a minute: up to its end)")
      ->option_text("TIME")
      ->check(IsoTime());
  command.add_flag("--strict", strict,
                   "Refuse a damaged data file (cut short, empty) and a compressed one");
}

// A date names a span, of which --since takes the first second and --until the last: 1992-06-01
// for both selects that whole day. A bound that was not given leaves its argument untouched.
void SelectionOptions::Take(std::optional<records::CivilSeconds>& first,
                            std::optional<records::CivilSeconds>& last) const {
  if (!since.empty()) first = IsoSpanOf(since).first;
  if (!until.empty()) last = IsoSpanOf(until).second;
}

// Most values go straight into the caller's options, which must outlive this object. The count,
// the refrigerator power and the selection stay in members until Take().
ReplaySettings::ReplaySettings(CLI::App& command, batch::ReplayOptions& options)
    : options_(options) {
  command.add_option("DATAFILE", options.data_file, "Data file to replay (-: standard input)")
      ->required();
  command.add_option("--constants", options.constants_file, "Constants file of the rig (required)")
      ->option_text("FILE.CON")
      ->required();
  command
      .add_option("--display-interval", options.display_interval,
                  "Display interval in seconds (default: the data file's run clock step, else 60)")
      ->option_text("S")
      ->transform(Decimal())
      ->check(CLI::Range(1, 32767));
  // Kept as text so that SingleOf reads it with the same float conversion that SingleNumber()
  // checked.
  command.add_option("--refrig-power", refrig_power_, "Refrigerator power (default 2.0065)")
      ->option_text("W")
      ->check(SingleNumber());
  command.add_option("--from", options.from, "First record, counted from 1 (default 1)")
      ->option_text("N")
      ->transform(Decimal())
      ->check(AtLeast(1));
  // Bound to a member of its own, because a plain number could not show whether --count was given;
  // the option pointer answers that.
  count_option_ = command.add_option("--count", count_, "At most N records (default: to the end)");
  count_option_->option_text("N")->transform(Decimal())->check(AtLeast(0));
  selection_.AddTo(command);
  command
      .add_option("--where", options.where,
                  "Only the rows for which EXPR holds, as 'ch13 > 1.7 and (PIN < 3 or gas >= 5)': "
                  "chN or a short name, ch80, record, elapsed_seconds, gas, joules_in, "
                  "joules_out; < <= > >= == !=, and or !, arithmetic")
      ->option_text("EXPR");
}

// Const although it fills in the options, since it writes through a reference and changes no
// member. Calling it twice gives the same result.
void ReplaySettings::Take() const {
  // True only if --count was on the command line, so --count 0 asks for no records while its
  // absence leaves options_.count as it was.
  if (*count_option_) options_.count = count_;
  selection_.Take(options_.since, options_.until);
  options_.strict = selection_.strict;
  if (!refrig_power_.empty()) options_.refrig_power = SingleOf(refrig_power_);
}

bool BothFromStandardInput(const batch::ReplayOptions& options) {
  return batch::IsStandardStream(options.data_file) &&
         batch::IsStandardStream(options.constants_file);
}

}  // namespace veltrane::app::cli
