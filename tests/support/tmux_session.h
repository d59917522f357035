// SPDX-License-Identifier: MIT
// A program running in a real terminal for tests: a detached tmux session on a server of its own,
// driven by send-keys and read by capture-pane. The pane stays after the program ends, so its
// last screen can be read.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace veltrane::frontend::terminal {

class TmuxSession {
 public:
  // Whether tmux can be run here at all.
  static bool Available();

  // `command` is run by the shell.
  TmuxSession(const std::string& command, int columns, int rows);
  ~TmuxSession();
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  // Keys by tmux's names ("F9", "M-w", "C-c", "Escape"), or text sent as it is.
  void SendKeys(const std::vector<std::string>& keys);
  void SendLiteral(const std::string& text);
  void Resize(int columns, int rows);
  // The pane's rows, with the colours as escape sequences when asked.
  std::string Capture(bool with_colors = false);
  // A tmux format about the pane, such as "#{alternate_on}".
  std::string Query(const std::string& format);
  // Appends a line to `file` at every bell the pane rings (tmux's alert-bell hook).
  void RecordBells(const std::string& file);
  // The process the pane runs (the shell when the command is not exec'd).
  int ProcessId();

  // Waits up to five seconds for the condition.
  static bool WaitFor(const std::function<bool()>& condition);
  bool WaitForText(const std::string& text);

 private:
  std::string Tmux(std::vector<std::string> arguments);

  std::string directory_;
  std::string socket_;
};

}  // namespace veltrane::frontend::terminal
