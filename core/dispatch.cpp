#include "core/dispatch.h"

#include <functional>
#include <new>
#include <string>

#include "core/menu_bar.h"
#include "core/menu_table.h"
#include "platform/frontend/front_end.h"
#include "platform/runtime/runtime_error.h"
#include "platform/ui/toolkit.h"

namespace veltrane::core {

namespace {

// The runtime's own errors show its text alone, as the old program did; a refusal of ours names
// the file it is about on a line of its own. Anything else escaping a command says what it is.
std::string AlertText(const std::exception_ptr& failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const runtime::RuntimeError& error) {
    if (error.Code() == runtime::ErrorCode::Refused && !error.File().empty())
      return error.File() + "|" + std::string(error.Message());
    return std::string(error.Message());
  } catch (const std::bad_alloc&) {
    return "Out of memory";
  } catch (const std::exception& error) {
    return error.what();
  } catch (...) {
    return "Internal error";
  }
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
    // One row of text, or two when a refusal names its file; the rule and the button below.
    const std::string text = AlertText(std::current_exception());
    const int bottom = text.find('|') == std::string::npos ? 12 : 13;
    program.machine.Ui().UiAlertBox(ui::AlertStyle::Centred, text, 10, 10, bottom, 70, "OK", "",
                                    "");
  }
}

void DispatchCommand(Program& program) {
  ui::Toolkit& ui = program.machine.Ui();
  const int menu = ui.UiMenuChoice(0);
  const int item = ui.UiMenuChoice(1);
  RunReportingFailure(program, [&] { RunCommand(program, menu, item); });
  FinishCommand(program);
}

}  // namespace veltrane::core
