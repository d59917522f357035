// SPDX-License-Identifier: MIT
// A pseudo-terminal for the terminal front-end's tests: the front-end runs on its slave side
// (xterm-256color), the test types into the master side and reads what the front-end wrote.
#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "platform/frontend/terminal/terminal_front_end.h"

namespace veltrane::frontend::terminal {

class PtyTerminal {
 public:
  PtyTerminal(int columns, int rows);
  ~PtyTerminal();
  PtyTerminal(const PtyTerminal&) = delete;
  PtyTerminal& operator=(const PtyTerminal&) = delete;

  TerminalOptions Options() const;
  // Bytes as a terminal sends them for keys and the mouse.
  void Type(std::string_view bytes);
  // Changes the window size and sends the resize signal, as a terminal emulator does.
  void Resize(int columns, int rows);
  // Everything written since the start or since the last ClearOutput.
  std::string Output();
  void ClearOutput();
  // Waits until the output holds the text, up to `milliseconds`.
  bool WaitForOutput(std::string_view text, int milliseconds = 5000);

 private:
  void ReadOutput();

  int master_ = -1;
  std::FILE* input_ = nullptr;
  std::FILE* output_ = nullptr;
  std::mutex mutex_;
  std::string written_;
  std::atomic<bool> stop_{false};
  std::thread reader_;
};

}  // namespace veltrane::frontend::terminal
