// SPDX-License-Identifier: MIT
// veltrane: the calorimeter rig's test program in a terminal or a window. Options are for the
// platform only: the front-end, the clock rate, drive letters, the board; the program's settings
// start from fixed values.
#include <unistd.h>
#include <CLI/CLI.hpp>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/veltrane/board_choice.h"
#include "app/veltrane/live_view.h"
#include "app/veltrane/sample_rig.h"
#include "board/drivers/board_table.h"
#include "core/program.h"
#include "core/recording_step.h"
#include "core/start_up.h"
#include "platform/files/drive_map.h"
#include "platform/files/host_io.h"
#include "platform/frontend/terminal/terminal_front_end.h"
#include "platform/frontend/window/failure_box.h"
#include "platform/frontend/window/window_front_end.h"
#include "platform/machine/machine.h"
#include "platform/printer/printer.h"
#include "platform/printer/printer_destination.h"
#include "platform/runtime/escaped_text.h"
#include "platform/runtime/runtime_error.h"
#include "platform/time/clock.h"
#include "platform/ui/key_help.h"

namespace {

constexpr int kFailure = 1;
constexpr int kUsageError = 2;

struct Options {
  double time_scale = 1.0;
  std::vector<std::string> drives;
  std::string board = "sim";
  std::string board_map;
  std::string port_trace;
  std::string printer{veltrane::printer::kDefaultPrinter};
  std::string front_end = "terminal";
  std::string serve;
  std::string serve_token;
  std::string serve_cert;
  std::string serve_key;
  std::string rig_name;
  bool record = false;
};

// A number above 0 (and finite): a clock that stands still or runs back would never tick.
const CLI::Validator kAboveZero(
    [](std::string& text) -> std::string {
      double value = 0;
      const bool number = CLI::detail::lexical_cast(text, value);
      return number && value > 0 && std::isfinite(value) ? ""
                                                         : "must be a number above 0, such as 60";
    },
    "N>0");

// The drive letters, each to a directory that is there: a mistyped path is an option error, not
// a drive that is never ready. Throws std::invalid_argument with the message.
veltrane::files::DriveMap DrivesOf(const std::vector<std::string>& options) {
  veltrane::files::DriveMap drives;
  for (const std::string& option : options) {
    drives.MapFromOption(option);
    std::error_code unreadable;
    if (!std::filesystem::is_directory(option.substr(2), unreadable)) {
      throw std::invalid_argument("--drive " + option + ": no such directory");
    }
  }
  return drives;
}

// Without a terminal on both sides (a script, ssh without -t) nobody could see or answer it.
void RequireTerminal() {
  if (isatty(STDIN_FILENO) == 1 && isatty(STDOUT_FILENO) == 1) return;
  throw veltrane::runtime::RuntimeError(
      veltrane::runtime::ErrorCode::Refused, {}, 0,
      "needs a terminal on its standard input and output (or --frontend window)");
}

// F1's window ends with the command line as given and where the live view listens.
std::vector<std::string> StartedWith(int argc, char** argv) {
  std::string line = argc > 1 ? "started with:" : "started with no options";
  for (int i = 1; i < argc; ++i) line += std::string(" ") + argv[i];
  return {line};
}

int Run(const Options& options, const veltrane::files::DriveMap& drives,
        veltrane::board::drivers::ChosenBoard& chosen_board,
        const veltrane::app::LiveViewOptions& live_view_options,
        std::vector<std::string> started_with) {
  veltrane::printer::ParsePrinterDestination(
      options.printer);  // refused before the terminal is taken
  veltrane::time::RealClock clock(options.time_scale);
  veltrane::app::BoardChoice board(chosen_board, clock, options.port_trace);
  veltrane::app::LiveView live_view(live_view_options);
  if (live_view.Serving()) {
    std::fprintf(stderr, "veltrane: live view at %s\n", live_view.Url().c_str());
    if (const std::string warning = live_view.Warning(); !warning.empty())
      std::fprintf(stderr, "veltrane: warning: %s\n", warning.c_str());
  }
  std::unique_ptr<veltrane::frontend::terminal::TerminalFrontEnd> terminal;
  std::unique_ptr<veltrane::frontend::window::WindowFrontEnd> window;
  if (options.front_end == "window") {
    window = std::make_unique<veltrane::frontend::window::WindowFrontEnd>(clock);
  } else {
    RequireTerminal();
    terminal = std::make_unique<veltrane::frontend::terminal::TerminalFrontEnd>(clock);
  }
  veltrane::frontend::FrontEnd& front_end =
      live_view.Wrap(window ? static_cast<veltrane::frontend::FrontEnd&>(*window) : *terminal);
  veltrane::machine::Machine machine(front_end, clock, board.Ports(), drives);
  machine.SetPrinterDestination(options.printer);
  veltrane::core::Program program(machine);
  program.program_version = VELTRANE_VERSION;
  board.PlugInto(program);
  started_with.push_back(veltrane::board::drivers::BoardLine(program.Board()));
  if (live_view.Serving()) {
    program.start_notice = "live view at " + live_view.Url();
    started_with.push_back(program.start_notice);
  }
  machine.SetStartedWith(std::move(started_with));
  if (options.record) program.recording.Enable();
  live_view.Attach(program);
  try {
    veltrane::core::RunProgram(program);
  } catch (const veltrane::frontend::window::WindowClosed&) {
    // The operator closed the window: the program ends as when it is quit.
    veltrane::core::CloseDataFile(program, "exit");
    return 0;
  } catch (const veltrane::runtime::RuntimeError&) {
    if (terminal) terminal->Restore();
    throw;
  }
  return 0;
}

// A first start in a directory without a rig: say where the sample rig is.
std::string PointToSampleRig(const veltrane::runtime::RuntimeError& error) {
  if (error.Code() != veltrane::runtime::ErrorCode::FileNotFound || error.File() != "VTCONS.CON")
    return {};
  const auto rig = veltrane::app::SampleRigDirectory();
  if (!rig) return {};
  return "veltrane: the sample rig is in " + rig->string() +
         ": start veltrane there, or copy it here";
}

// The failure on the error output, on one line whatever names it holds, then the program's own
// advice when it has one. A window started from a desktop has nobody reading that, so the window
// shows it in a message box as well, with the rig directory it was started in.
int Fail(const Options& options, const std::string& failure, const std::string& advice = {}) {
  std::string message = veltrane::runtime::EscapedForALine(failure);
  if (!advice.empty()) message += "\n" + advice;
  std::fprintf(stderr, "%s\n", message.c_str());
  if (options.front_end == "window" && isatty(STDERR_FILENO) != 1) {
    std::error_code gone;
    const std::filesystem::path rig = std::filesystem::current_path(gone);
    veltrane::frontend::window::ShowFailureBox(message + "\n\nThe rig directory is " +
                                               (gone ? std::string("gone") : rig.string()) + ".");
  }
  return kFailure;
}

}  // namespace

// Whatever a fault of the program throws past the handlers below still ends it with a message.
int main(int argc, char** argv) try {
  veltrane::files::FailWritesPastFileSizeLimit();
  CLI::App app{"veltrane: the test program of the Veltrane calorimeter rig"};
  app.set_version_flag("--version", "veltrane " VELTRANE_VERSION);
  app.failure_message([](const CLI::App*, const CLI::Error& error) {
    return "veltrane: " + veltrane::runtime::EscapedForALine(error.what()) + " (try --help)\n";
  });
  app.footer("\n" + veltrane::board::drivers::BoardListText() + "\n" + veltrane::ui::KeyListText());
  Options options;
  app.add_option("--frontend", options.front_end,
                 "Where the program runs: terminal (default) or window")
      ->check(CLI::IsMember({"terminal", "window"}));
  app.add_option("--time-scale", options.time_scale, "Run the clock N times faster (default 1)")
      ->check(kAboveZero);
  app.add_option("--drive", options.drives,
                 "Map a drive letter to a directory, e.g. A=/media/floppy")
      ->type_name("LETTER=DIR");
  app.add_option("--board", options.board,
                 "The acquisition board: one of the boards listed below (default sim)")
      ->type_name("BOARD");
  app.add_option("--board-map", options.board_map,
                 "The board's register map: which registers the inputs, outputs and gas stepper "
                 "are (a module's board)")
      ->type_name("FILE");
  app.add_option("--printer", options.printer,
                 "Where printed lists go: cups (the system's default CUPS queue; the default), "
                 "cups:QUEUE, |COMMAND, or a file to append to")
      ->type_name("DEST");
  app.add_flag("--record", options.record,
               "Record runs: the data file a run opens is appended to with a scan of the board "
               "at every display step (without it data files are only read)");
  app.add_option("--port-trace", options.port_trace, "Write every board port access to FILE")
      ->type_name("FILE");
  app.add_option("--serve", options.serve,
                 "Serve a read-only live view of the screen and values over HTTP (HTTPS with "
                 "--serve-cert) at "
                 "ADDRESS:PORT (127.0.0.1:8080; port 0 picks a free one)")
      ->type_name("ADDRESS:PORT");
  app.add_option("--serve-token", options.serve_token,
                 "The secret a client of the live view must show (needed for an address other "
                 "machines can reach)")
      ->type_name("FILE");
  app.add_option("--serve-cert", options.serve_cert,
                 "Serve the live view over HTTPS with this certificate (PEM, its chain after it); "
                 "a renewed file is taken for the connections that follow")
      ->type_name("FILE");
  app.add_option("--serve-key", options.serve_key,
                 "The private key of --serve-cert (PEM, without a passphrase)")
      ->type_name("FILE");
  app.add_option("--rig-name", options.rig_name,
                 "The rig's name in the live view's page and in every series of its /metrics "
                 "(default: the constants file's name)")
      ->type_name("NAME");
  veltrane::files::DriveMap drives;
  veltrane::app::LiveViewOptions live_view;
  std::unique_ptr<veltrane::board::drivers::ChosenBoard> chosen_board;
  try {
    app.parse(argc, argv);
    drives = DrivesOf(options.drives);
    chosen_board = veltrane::board::drivers::ChooseBoard(
        options.board, options.board_map.empty()
                           ? std::nullopt
                           : std::optional<std::filesystem::path>(options.board_map));
    live_view = veltrane::app::ReadLiveViewOptions(
        options.serve, {options.serve_token, {options.serve_cert, options.serve_key}});
    live_view.rig_name = options.rig_name;
  } catch (const CLI::ParseError& error) {
    return app.exit(error) == 0 ? 0 : kUsageError;  // --help and --version end here too
  } catch (const std::invalid_argument& error) {
    std::fprintf(stderr, "veltrane: %s\n",
                 veltrane::runtime::EscapedForALine(error.what()).c_str());
    return kUsageError;
  }
  try {
    return Run(options, drives, *chosen_board, live_view, StartedWith(argc, argv));
  } catch (const veltrane::runtime::RuntimeError& error) {
    return Fail(options, "veltrane: " + std::string(error.what()), PointToSampleRig(error));
  } catch (const std::exception& error) {
    return Fail(options, "veltrane: " + std::string(error.what()));
  }
} catch (const std::exception& error) {
  std::fprintf(stderr, "veltrane: %s\n", veltrane::runtime::EscapedForALine(error.what()).c_str());
  return kFailure;
}
