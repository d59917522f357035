// SPDX-License-Identifier: MIT
#include "core/dispatch.h"

#include <functional>
#include <new>
#include <string>
#include <vector>

#include "core/menu_table.h"
#include "core/program_menu.h"
#include "core/run_notices.h"
#include "platform/frontend/front_end.h"
#include "platform/runtime/runtime_error.h"
#include "platform/ui/alert_box.h"
#include "platform/ui/toolkit.h"

namespace veltrane::core {

namespace {

constexpr int kAlertTop = 10;
constexpr int kAlertLeft = 10;
constexpr int kAlertRight = 70;
constexpr std::size_t kAlertWidth = kAlertRight - kAlertLeft - 1;  // a blank on either side
constexpr std::size_t kMostLines = 10;

// The runtime's errors name the file (and the line) they are about: "BAD.CON:101: Input past end
// of file". Anything else escaping a command says what it is.
std::string FailureText(const std::exception_ptr& failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const runtime::RuntimeError& error) {
    return error.Located();
  } catch (const std::bad_alloc&) {
    return "Out of memory";
  } catch (const std::exception& error) {
    return error.what();
  } catch (...) {
    return "Internal error";
  }
}

// The message wrapped over as many lines as it needs, each ended by "|" ("|" inside it shows as
// the box-drawing bar that looks like it).
std::vector<std::string> AlertLines(std::string text) {
  for (char& c : text) {
    if (c == '|') c = static_cast<char>(0xB3);
  }
  std::vector<std::string> lines = ui::WrapAlertText(text, kAlertWidth);
  if (lines.size() > kMostLines) lines.resize(kMostLines);
  return lines;
}

}  // namespace

void RunCommand(Program& program, int menu, int item) {
  const MenuEntry* entry = FindMenuEntry({menu, item});
  if (entry != nullptr && entry->command) entry->command(program);
}

void RunReportingFailure(Program& program, const std::function<void()>& step) {
  try {
    step();
  } catch (const frontend::InputEnded&) {
    throw;
  } catch (...) {
    // The box grows to the message's lines; the rule and the button below them.
    const std::vector<std::string> lines = AlertLines(FailureText(std::current_exception()));
    std::string text;
    for (const std::string& line : lines) text += line + "|";
    const int bottom = kAlertTop + static_cast<int>(lines.size()) + 1;
    program.machine.Ui().UiAlertBox(ui::AlertStyle::Centred, text, kAlertTop, kAlertLeft, bottom,
                                    kAlertRight, "OK", "", "");
  }
}

void DispatchCommand(Program& program) {
  ui::Toolkit& ui = program.machine.Ui();
  const int menu = ui.UiMenuChoice(0);
  const int item = ui.UiMenuChoice(1);
  RunReportingFailure(program, [&] { RunCommand(program, menu, item); });
  FinishCommand(program);
  ShowKeyHint(program);  // the command may have edited the table or changed an interval
}

}  // namespace veltrane::core
