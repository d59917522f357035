// SPDX-License-Identifier: MIT
// A print command as a child process in a process group of its own: the job goes in on a pipe,
// its output comes back on another, and its exit is watched on a pidfd, not on the end of its
// output (which a background child can hold open for as long as it likes).
#include "platform/printer/print_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/runtime/ending_signals.h"

extern char** environ;

namespace veltrane::printer {

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// How often the operator is asked, and how long a stopped command has to end by itself.
constexpr milliseconds kWatchInterval{40};
constexpr milliseconds kTermGrace{500};

class Descriptor {
 public:
  Descriptor() = default;
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Descriptor& operator=(Descriptor&& other) noexcept {
    std::swap(fd_, other.fd_);
    return *this;
  }
  ~Descriptor() { Close(); }
  int Get() const { return fd_; }
  bool IsOpen() const { return fd_ >= 0; }
  void Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_ = -1;
};

struct Pipe {
  Descriptor read_end;
  Descriptor write_end;
};

bool MakePipe(Pipe& pipe) {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return false;
  pipe.read_end = Descriptor(fds[0]);
  pipe.write_end = Descriptor(fds[1]);
  return true;
}

// A write to a command that stopped reading must fail with EPIPE, not end the program: SIGPIPE is
// held back while the job is written and a signal raised meanwhile is taken off again.
class SigpipeHeld {
 public:
  SigpipeHeld() {
    sigemptyset(&pipe_only_);
    sigaddset(&pipe_only_, SIGPIPE);
    sigset_t pending;
    sigpending(&pending);
    was_pending_ = sigismember(&pending, SIGPIPE) == 1;
    pthread_sigmask(SIG_BLOCK, &pipe_only_, &previous_);
  }
  ~SigpipeHeld() {
    sigset_t pending;
    sigpending(&pending);
    if (!was_pending_ && sigismember(&pending, SIGPIPE) == 1) {
      const timespec no_wait{};
      sigtimedwait(&pipe_only_, nullptr, &no_wait);
    }
    pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
  }
  SigpipeHeld(const SigpipeHeld&) = delete;
  SigpipeHeld& operator=(const SigpipeHeld&) = delete;

 private:
  sigset_t pipe_only_{};
  sigset_t previous_{};
  bool was_pending_ = false;
};

// The program's environment with the additions, an addition replacing a variable of its name.
std::vector<std::string> EnvironmentWith(
    const std::vector<std::pair<std::string, std::string>>& extra) {
  std::vector<std::string> entries;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string_view text(*entry);
    const bool replaced = std::any_of(extra.begin(), extra.end(), [&](const auto& variable) {
      return text.size() > variable.first.size() && text.starts_with(variable.first) &&
             text[variable.first.size()] == '=';
    });
    if (!replaced) entries.emplace_back(text);
  }
  for (const auto& [name, value] : extra) entries.emplace_back(name).append("=").append(value);
  return entries;
}

std::vector<char*> PointersTo(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  pointers.reserve(texts.size() + 1);
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

// Starts the command in a new process group, standard input on `input`, output and errors on
// `output`. It starts with no signal blocked and the signals that end a process at their defaults,
// whatever the program ignores. Returns 0 or the error number.
int Spawn(const std::string& program, std::vector<std::string> argv,
          std::vector<std::string> environment, int input, int output, pid_t& pid) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, input, STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, output, STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, output, STDERR_FILENO);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none;
  sigemptyset(&none);
  sigset_t defaults = none;
  for (const int signal : runtime::kEndingSignals) sigaddset(&defaults, signal);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setpgroup(&attributes, 0);
  posix_spawnattr_setflags(&attributes,
                           POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);
  const std::vector<char*> args = PointersTo(argv);
  const std::vector<char*> env = PointersTo(environment);
  const int error =
      posix_spawnp(&pid, program.c_str(), &actions, &attributes, args.data(), env.data());
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  return error;
}

// The started command: its exit is seen without reaping it, so that its process group cannot
// vanish (and its number be reused) before the group has been sent its signals.
class Child {
 public:
  explicit Child(pid_t pid)
      : pid_(pid), exit_(static_cast<int>(::syscall(SYS_pidfd_open, pid, 0))) {}
  ~Child() { Reap(); }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  // Polled for POLLIN, which it raises when the command exits (-1 where pidfds are missing: poll
  // ignores it and the watch interval finds the exit instead).
  int ExitDescriptor() const { return exit_.Get(); }
  bool Exited() const {
    siginfo_t info{};
    return ::waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
           info.si_pid == pid_;
  }
  // SIGTERM to the whole group, SIGKILL to what is left of it after a short grace.
  void EndGroup() {
    ::kill(-pid_, SIGTERM);
    const auto give_up = Clock::now() + kTermGrace;
    while (!Exited() && Clock::now() < give_up) ::usleep(5'000);
    ::kill(-pid_, SIGKILL);
  }
  // The exit status; waits for the command when it has not ended yet.
  int Reap() {
    if (!reaped_) {
      while (::waitpid(pid_, &status_, 0) < 0 && errno == EINTR) {
      }
      reaped_ = true;
    }
    return status_;
  }

 private:
  pid_t pid_;
  Descriptor exit_;
  bool reaped_ = false;
  int status_ = 0;
};

// Writes what the pipe takes of the rest of the job; closes the pipe when all is sent or the
// command has stopped reading.
void SendSome(Descriptor& input, std::string_view job, std::size_t& sent) {
  const ssize_t written = ::write(input.Get(), job.data() + sent, job.size() - sent);
  if (written > 0) sent += static_cast<std::size_t>(written);
  const bool stopped = written < 0 && errno != EAGAIN && errno != EINTR;
  if (stopped || sent == job.size()) input.Close();
}

// Reads what is waiting; false when nothing more will come now (the pipe is empty or ended).
bool ReceiveSome(Descriptor& output, std::string& captured) {
  char buffer[4096];
  const ssize_t got = ::read(output.Get(), buffer, sizeof buffer);
  if (got == 0 || (got < 0 && errno != EAGAIN && errno != EINTR)) {
    output.Close();
    return false;
  }
  if (got < 0) return false;
  const std::size_t room = kAnswerLimit - std::min(kAnswerLimit, captured.size());
  captured.append(buffer, std::min(room, static_cast<std::size_t>(got)));
  return true;
}

// After the exit: what the command wrote before it ended is in the pipe; take that, no more.
void Drain(Descriptor& output, std::string& captured) {
  for (int reads = 0; output.IsOpen() && reads < 64 && ReceiveSome(output, captured); ++reads) {
  }
}

// Feeds the job and collects the output until the command exits, is stopped or runs out of time.
CommandResult::End Exchange(Child& child, Descriptor& input, Descriptor& output,
                            std::string_view job, const CommandWatch& watch,
                            std::string& captured) {
  SigpipeHeld held;
  ::fcntl(input.Get(), F_SETFL, O_NONBLOCK);
  ::fcntl(output.Get(), F_SETFL, O_NONBLOCK);
  std::size_t sent = 0;
  if (job.empty()) input.Close();
  const auto deadline = Clock::now() + watch.deadline;
  auto next_look = Clock::now() + kWatchInterval;
  for (;;) {
    pollfd watched[3] = {
        {output.Get(), POLLIN, 0}, {input.Get(), POLLOUT, 0}, {child.ExitDescriptor(), POLLIN, 0}};
    const auto wait = std::chrono::duration_cast<milliseconds>(next_look - Clock::now());
    ::poll(watched, 3, static_cast<int>(std::max<milliseconds::rep>(0, wait.count())));
    if (input.IsOpen() && watched[1].revents != 0) SendSome(input, job, sent);
    if (output.IsOpen() && watched[0].revents != 0) ReceiveSome(output, captured);
    if (child.Exited()) {
      Drain(output, captured);
      return CommandResult::End::Failed;  // the caller reads the status
    }
    const auto now = Clock::now();
    if (now < next_look) continue;
    next_look = now + kWatchInterval;
    if (watch.stop_requested && watch.stop_requested()) return CommandResult::End::Stopped;
    if (now >= deadline) return CommandResult::End::TimedOut;
  }
}

// Each line trimmed, empty ones dropped, "; " between them; control characters become blanks so
// that an answer never steers the terminal it is shown on.
std::string AnswerOf(std::string_view captured) {
  std::string answer;
  while (!captured.empty()) {
    const std::size_t end = std::min(captured.find('\n'), captured.size());
    std::string line(captured.substr(0, end));
    captured.remove_prefix(std::min(end + 1, captured.size()));
    for (char& byte : line) {
      if (static_cast<unsigned char>(byte) < 0x20 || byte == 0x7F) byte = ' ';
    }
    const std::size_t first = line.find_first_not_of(' ');
    if (first == std::string::npos) continue;
    line = line.substr(first, line.find_last_not_of(' ') - first + 1);
    answer.append(answer.empty() ? "" : "; ").append(line);
  }
  return answer;
}

std::string HowItEnded(int status) {
  if (WIFSIGNALED(status)) return "stopped by signal " + std::to_string(WTERMSIG(status));
  return "exit status " + std::to_string(WEXITSTATUS(status));
}

CommandResult NotStarted(int error) {
  return {CommandResult::End::NotStarted, {}, std::strerror(error), -1, error};
}

}  // namespace

CommandResult RunPrintCommand(
    const std::string& program, const std::vector<std::string>& argv, std::string_view job,
    const CommandWatch& watch,
    const std::vector<std::pair<std::string, std::string>>& extra_environment) {
  using End = CommandResult::End;
  Pipe input;
  Pipe output;
  if (argv.empty()) return NotStarted(ENOENT);
  if (!MakePipe(input) || !MakePipe(output)) return NotStarted(errno);
  pid_t pid = 0;
  const int error = Spawn(program, argv, EnvironmentWith(extra_environment), input.read_end.Get(),
                          output.write_end.Get(), pid);
  if (error != 0) return NotStarted(error);
  input.read_end.Close();
  output.write_end.Close();
  Child child(pid);
  std::string captured;
  End end = Exchange(child, input.write_end, output.read_end, job, watch, captured);
  if (end != End::Failed) {
    input.write_end.Close();
    child.EndGroup();
  }
  const int status = child.Reap();
  if (end == End::Failed && WIFEXITED(status) && WEXITSTATUS(status) == 0) end = End::Succeeded;
  CommandResult result{end, AnswerOf(captured), {}};
  if (end == End::Failed) result.how = HowItEnded(status);
  if (end == End::Failed && WIFEXITED(status)) result.exit_status = WEXITSTATUS(status);
  return result;
}

}  // namespace veltrane::printer
