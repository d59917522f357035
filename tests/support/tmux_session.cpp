// SPDX-License-Identifier: MIT
#include "support/tmux_session.h"

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <thread>

namespace veltrane::frontend::terminal {

namespace {

// Runs a program with its arguments (no shell) and returns what it printed; `ok` tells whether
// it exited with status 0.
std::string RunProgram(const std::vector<std::string>& arguments, bool& ok) {
  int pipe_ends[2];
  if (pipe(pipe_ends) != 0) throw std::runtime_error("pipe failed");
  const pid_t child = fork();
  if (child == 0) {
    // Only standard output is captured; what the program writes to standard error still goes to
    // the test's own.
    dup2(pipe_ends[1], STDOUT_FILENO);
    close(pipe_ends[0]);
    close(pipe_ends[1]);
    // The server and the programs in its panes read UTF-8.
    setenv("LC_ALL", "C.UTF-8", 1);
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (const std::string& argument : arguments)
      argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    // Reached only when execvp fails. _exit skips the exit handlers and buffered output inherited
    // from the test, and 127 makes ok false, which is how Available notices that tmux is missing.
    _exit(127);
  }
  // While the parent held a write end, read would never report the end of the output. Reading to
  // that end before waitpid also keeps a child with more output than the pipe holds from blocking
  // for good.
  close(pipe_ends[1]);
  std::string output;
  char buffer[4096];
  for (ssize_t count; (count = read(pipe_ends[0], buffer, sizeof buffer)) > 0;) {
    output.append(buffer, static_cast<std::size_t>(count));
  }
  close(pipe_ends[0]);
  int status = 0;
  waitpid(child, &status, 0);
  ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return output;
}

std::string Trimmed(std::string text) {
  while (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}

}  // namespace

bool TmuxSession::Available() {
  bool ok = false;
  // Printing the version needs no server, so this leaves nothing behind to stop.
  RunProgram({"tmux", "-V"}, ok);
  return ok;
}

// The server's socket lives in a directory of its own, removed with the session.
TmuxSession::TmuxSession(const std::string& command, int columns, int rows) {
  // mkdtemp fills in the X's in place, so this is a writable array and not a pointer to a literal.
  char directory[] = "/tmp/veltrane-tmux-XXXXXX";
  if (mkdtemp(directory) == nullptr) throw std::runtime_error("mkdtemp failed");
  directory_ = directory;
  socket_ = directory_ + "/socket";
  // The lone ";" makes tmux take both commands in one call, so remain-on-exit does not have to
  // wait for a second call while a short command ends and takes its pane along.
  Tmux({"new-session", "-d", "-s", "test", "-x", std::to_string(columns), "-y",
        std::to_string(rows), command, ";", "set-option", "-t", "test", "remain-on-exit", "on"});
}

TmuxSession::~TmuxSession() {
  try {
    bool ok = false;
    // RunProgram is called directly because Tmux throws on a failed exit status, which is what a
    // server already gone would give.
    RunProgram({"tmux", "-S", socket_, "kill-server"}, ok);
  } catch (const std::exception&) {
    // No pipe to run tmux with: the server is left running, its socket is still removed.
  }
  // rmdir removes only an empty directory, so the socket must go first.
  unlink(socket_.c_str());
  rmdir(directory_.c_str());
}

std::string TmuxSession::Tmux(std::vector<std::string> arguments) {
  // The empty configuration keeps the user's own tmux settings out. These five arguments come
  // first, so arguments[5] below is the tmux command, such as "new-session".
  arguments.insert(arguments.begin(), {"tmux", "-S", socket_, "-f", "/dev/null"});
  bool ok = false;
  std::string output = RunProgram(arguments, ok);
  if (!ok) throw std::runtime_error("tmux " + arguments[5] + " failed");
  return output;
}

void TmuxSession::SendKeys(const std::vector<std::string>& keys) {
  std::vector<std::string> arguments = {"send-keys", "-t", "test"};
  arguments.insert(arguments.end(), keys.begin(), keys.end());
  Tmux(arguments);
}

void TmuxSession::SendLiteral(const std::string& text) {
  // With -l the text "F9" is typed as two characters; without it tmux would press the key of that
  // name.
  Tmux({"send-keys", "-t", "test", "-l", text});
}

void TmuxSession::Resize(int columns, int rows) {
  Tmux({"resize-window", "-t", "test", "-x", std::to_string(columns), "-y", std::to_string(rows)});
}

std::string TmuxSession::Capture(bool with_colors) {
  std::vector<std::string> arguments = {"capture-pane", "-p", "-t", "test"};
  if (with_colors) arguments.push_back("-e");
  return Tmux(arguments);
}

std::string TmuxSession::Query(const std::string& format) {
  return Trimmed(Tmux({"display-message", "-p", "-t", "test", format}));
}

void TmuxSession::RecordBells(const std::string& file) {
  Tmux({"set-option", "-t", "test", "bell-action", "any"});
  Tmux({"set-hook", "-t", "test", "alert-bell", "run-shell \"echo bell >> '" + file + "'\""});
}

int TmuxSession::ProcessId() { return std::stoi(Query("#{pane_pid}")); }

bool TmuxSession::WaitFor(const std::function<bool()>& condition) {
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!condition()) {
    // The condition is tried before the clock is read, so it runs at least once.
    if (std::chrono::steady_clock::now() > give_up) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

bool TmuxSession::WaitForText(const std::string& text) {
  // Each row of the capture ends in a newline, so text that wraps onto a second row is not found.
  return WaitFor([&] { return Capture().find(text) != std::string::npos; });
}

}  // namespace veltrane::frontend::terminal
