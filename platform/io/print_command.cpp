// A print command as a child process: the job goes in on a pipe, its output comes back on another.
#include "platform/io/print_command.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

extern char** environ;

namespace veltrane::io {

namespace {

constexpr std::size_t kCaptureLimit = 4096;  // enough for any error message; the rest is drained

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

// Starts /bin/sh -c command with its standard input on `input` and its output and errors on
// `output`; the child starts with no signal blocked and SIGPIPE at its default. Returns 0 or the
// error number.
int SpawnShell(const std::string& command, int input, int output, pid_t& pid) {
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
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  std::string shell = "sh";
  std::string option = "-c";
  std::string line = command;
  char* argv[] = {shell.data(), option.data(), line.data(), nullptr};
  const int error = posix_spawn(&pid, "/bin/sh", &actions, &attributes, argv, environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  return error;
}

// Writes what the pipe takes of the rest of the job; closes the pipe when all is sent or the
// command has stopped reading.
void SendSome(Descriptor& input, std::string_view job, std::size_t& sent) {
  const ssize_t written = ::write(input.Get(), job.data() + sent, job.size() - sent);
  if (written > 0) sent += static_cast<std::size_t>(written);
  const bool stopped = written < 0 && errno != EAGAIN && errno != EINTR;
  if (stopped || sent == job.size()) input.Close();
}

void ReceiveSome(Descriptor& output, std::string& captured) {
  char buffer[4096];
  const ssize_t got = ::read(output.Get(), buffer, sizeof buffer);
  if (got == 0 || (got < 0 && errno != EAGAIN && errno != EINTR)) {
    output.Close();
    return;
  }
  if (got > 0 && captured.size() < kCaptureLimit)
    captured.append(buffer, static_cast<std::size_t>(got));
}

// Feeds the job and collects the output until the job is sent and the output has ended.
std::string Exchange(Descriptor& input, Descriptor& output, std::string_view job) {
  SigpipeHeld held;
  ::fcntl(input.Get(), F_SETFL, O_NONBLOCK);
  std::string captured;
  std::size_t sent = 0;
  if (job.empty()) input.Close();
  while (input.IsOpen() || output.IsOpen()) {
    pollfd watched[2] = {{output.Get(), POLLIN, 0}, {input.Get(), POLLOUT, 0}};
    if (::poll(watched, 2, -1) < 0 && errno != EINTR) {
      input.Close();  // the command sees the end of its input and the wait below cannot hang
      output.Close();
    }
    if (input.IsOpen() && watched[1].revents != 0) SendSome(input, job, sent);
    if (output.IsOpen() && watched[0].revents != 0) ReceiveSome(output, captured);
  }
  return captured;
}

std::string_view Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// The command's own words, one "; " between lines, or else how it ended.
std::string FailureReason(std::string_view captured, int status) {
  std::string reason;
  while (!captured.empty()) {
    const std::size_t end = std::min(captured.find('\n'), captured.size());
    const std::string_view line = Trimmed(captured.substr(0, end));
    if (!line.empty()) reason.append(reason.empty() ? "" : "; ").append(line);
    captured.remove_prefix(std::min(end + 1, captured.size()));
  }
  if (!reason.empty()) return reason;
  if (WIFSIGNALED(status)) return "stopped by signal " + std::to_string(WTERMSIG(status));
  return "exit status " + std::to_string(WEXITSTATUS(status));
}

int WaitFor(pid_t pid) {
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return status;
}

}  // namespace

std::optional<std::string> RunPrintCommand(const std::string& command, std::string_view job) {
  Pipe input;
  Pipe output;
  if (!MakePipe(input) || !MakePipe(output)) return std::string(std::strerror(errno));
  pid_t pid = 0;
  const int error = SpawnShell(command, input.read_end.Get(), output.write_end.Get(), pid);
  if (error != 0) return std::string(std::strerror(error));
  input.read_end.Close();
  output.write_end.Close();
  const std::string captured = Exchange(input.write_end, output.read_end, job);
  const int status = WaitFor(pid);
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return std::nullopt;
  return FailureReason(captured, status);
}

}  // namespace veltrane::io
