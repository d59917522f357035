// veltrane-data: the batch companion of veltrane. Options only; the commands do the work.
#include <CLI/CLI.hpp>

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <functional>
#include <string>

#include "app/data_tool/commands.h"
#include "platform/runtime/runtime_error.h"

namespace {

constexpr int kDataError = 1;   // a file that cannot be read or written, data that is refused
constexpr int kUsageError = 2;  // the command line itself

struct Arguments {
  std::string input;
  std::string output;
  veltrane::app::DumpRange range;
  std::int64_t count = 0;
};

struct Commands {
  CLI::App* export_constants = nullptr;
  CLI::App* import_constants = nullptr;
  CLI::App* dump = nullptr;
  CLI::Option* dump_count = nullptr;
};

// A whole number of at least `minimum`; text that is no number is left to the option's conversion.
CLI::Validator AtLeast(std::int64_t minimum) {
  return CLI::Validator(
      [minimum](const std::string& text) -> std::string {
        std::int64_t value = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (error == std::errc::result_out_of_range) return "the number is out of range";
        if (error != std::errc() || end != text.data() + text.size() || value >= minimum) return {};
        return "must be at least " + std::to_string(minimum);
      },
      "");
}

void AddOutputOption(CLI::App& command, Arguments& arguments) {
  command.add_option("-o,--output", arguments.output,
                     "Write to FILE (replaced only when the command succeeds) instead of standard output")
      ->option_text("FILE");
}

void AddConstantsCommands(CLI::App& app, Arguments& arguments, Commands& commands) {
  CLI::App* constants = app.add_subcommand("constants", "Convert constants files to and from CSV");
  constants->require_subcommand(1);
  commands.export_constants = constants->add_subcommand("export", "Write a constants file as CSV");
  commands.export_constants->add_option("FILE.CON", arguments.input, "Constants file to read")->required();
  AddOutputOption(*commands.export_constants, arguments);
  commands.import_constants = constants->add_subcommand(
      "import", "Make a constants file from CSV (nothing is written if any row is refused)");
  commands.import_constants->add_option("FILE.csv", arguments.input, "CSV to read")->required();
  commands.import_constants->add_option("OUT.CON", arguments.output, "Constants file to write")->required();
}

void AddDumpCommand(CLI::App& app, Arguments& arguments, Commands& commands) {
  commands.dump = app.add_subcommand("dump", "Write the records of a data file as CSV");
  commands.dump->add_option("FILE.DAT", arguments.input, "Data file to read")->required();
  commands.dump->add_option("--from", arguments.range.from, "First record, counted from 1 (default 1)")
      ->option_text("N")
      ->check(AtLeast(1));
  commands.dump_count =
      commands.dump->add_option("--count", arguments.count, "At most N records (default: to the end)");
  commands.dump_count->option_text("N")->check(AtLeast(0));
  AddOutputOption(*commands.dump, arguments);
}

// Runs a command; its failure becomes one line on standard error.
int Run(const std::function<void()>& command) {
  try {
    command();
    return 0;
  } catch (const veltrane::runtime::RuntimeError& error) {
    std::fprintf(stderr, "veltrane-data: %s\n", error.Located().c_str());
  } catch (const std::exception& error) {
    std::fprintf(stderr, "veltrane-data: %s\n", error.what());
  }
  return kDataError;
}

int RunChosen(const Commands& commands, Arguments& arguments) {
  using namespace veltrane::app;
  if (*commands.export_constants) {
    return Run([&] { ExportConstants(arguments.input, *OpenCommandOutput(arguments.output)); });
  }
  if (*commands.import_constants) return Run([&] { ImportConstants(arguments.input, arguments.output); });
  if (*commands.dump_count) arguments.range.count = arguments.count;
  return Run([&] { DumpDataFile(arguments.input, arguments.range, *OpenCommandOutput(arguments.output)); });
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Batch companion of veltrane: constants files to and from CSV, data files as CSV.",
               "veltrane-data"};
  app.require_subcommand(1);
  app.failure_message([](const CLI::App*, const CLI::Error& error) {
    return "veltrane-data: " + std::string(error.what()) + " (try --help)\n";
  });
  Arguments arguments;
  Commands commands;
  AddConstantsCommands(app, arguments, commands);
  AddDumpCommand(app, arguments, commands);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    return app.exit(error) == 0 ? 0 : kUsageError;
  }
  return RunChosen(commands, arguments);
}
