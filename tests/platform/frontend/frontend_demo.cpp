// SPDX-License-Identifier: MIT
// A tiny program on the terminal front-end for its tests in a real terminal (tmux): it draws a
// fixed picture, shows the last event it read, and leaves by every way the program can.
//   F10 ends normally, "x" throws an error the program catches, "t" terminates, "b" rings,
//   "n" gives a notice. "--rows 43" uses the 80 x 43 text mode.
#include <cstdio>
#include <exception>
#include <string>
#include <string_view>

#include "platform/frontend/terminal/terminal_front_end.h"
#include "platform/runtime/runtime_error.h"

namespace veltrane {
namespace {

void DrawPicture(screen::Screen& screen) {
  screen.PutText(1, 1, "frontend-demo", 15, 1);
  for (int color = 0; color < 16; ++color) {
    screen.PutText(2, 1 + color, std::string(1, static_cast<char>('A' + color)), color, 0);
    screen.PutText(3, 1 + color, "\xFA", 0, color);
  }
  screen.PutText(4, 1, "\xC9\xCD\xBB\xB0\xB1\xB2\xDB\xFA\xC3\xC4\xB4", 7, 0);
  screen.PutText(screen.Rows(), 1, "last-row", 7, 0);
}

std::string Describe(const frontend::Event& event) {
  if (!event.IsKey())
    return "click " + std::to_string(event.row) + "," + std::to_string(event.column);
  if (event.character != 0) return "char " + std::to_string(event.character);
  return "extended " + std::to_string(event.scan);
}

// Returns false when the program should end.
bool Handle(const frontend::Event& event, frontend::terminal::TerminalFrontEnd& front_end,
            screen::Screen& screen) {
  if (event.IsExtended(frontend::scan::kF10)) return false;
  if (event.IsChar('x')) {
    throw runtime::RuntimeError(runtime::ErrorCode::FileNotFound, "DEMO.DAT");
  }
  if (event.IsChar('t')) std::terminate();
  if (event.IsChar('b')) front_end.Bell();
  if (event.IsChar('n')) front_end.Notice("demo-notice");
  screen.PutText(6, 1, std::string(40, ' '), 7, 0);
  screen.PutText(6, 1, "last:" + Describe(event), 7, 0);
  return true;
}

void Run(screen::Mode mode) {
  time::RealClock clock;
  frontend::terminal::TerminalFrontEnd front_end(clock);
  screen::Screen screen;
  screen.SetMode(mode);
  DrawPicture(screen);
  for (;;) {
    front_end.Present(screen);
    front_end.WaitUntil(-1);
    while (const auto event = front_end.Poll()) {
      if (!Handle(*event, front_end, screen)) return;
    }
  }
}

}  // namespace
}  // namespace veltrane

int main(int argc, char** argv) {
  const bool tall =
      argc == 3 && std::string_view(argv[1]) == "--rows" && std::string_view(argv[2]) == "43";
  try {
    veltrane::Run(tall ? veltrane::screen::Mode::Text43 : veltrane::screen::Mode::Text25);
  } catch (const veltrane::runtime::RuntimeError& error) {
    std::fprintf(stderr, "frontend_demo: %s\n", error.Located().c_str());
    return 1;
  }
  return 0;
}
