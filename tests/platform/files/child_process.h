// SPDX-License-Identifier: MIT
// Runs a check in a child process: to give up root's rights (root passes every permission check)
// or to change process-wide limits without touching the test runner.
#pragma once

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "platform/runtime/runtime_error.h"

namespace veltrane::files::child {

// The outcome of an attempt as a small number a child can exit with: 0 when it succeeds, 1 + the
// error code for a RuntimeError, 250 for any other exception.
inline int OutcomeOf(const std::function<void()>& attempt) {
  try {
    attempt();
    return 0;
  } catch (const runtime::RuntimeError& error) {
    return 1 + static_cast<int>(error.Code());
  } catch (...) {
    return 250;
  }
}
inline int Outcome(runtime::ErrorCode code) { return 1 + static_cast<int>(code); }

// Returns what `check` returns (0 to 255), computed in a forked child.
inline int RunInChild(const std::function<int()>& check, bool drop_root = false) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    constexpr uid_t kNobody = 65534;
    if (drop_root &&
        (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) {
      ::_exit(251);
    }
    ::_exit(check());
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 252;
}

// As an ordinary user the check runs here; as root, in a child that has become "nobody".
inline int RunWithoutRoot(const std::function<int()>& check) {
  return ::geteuid() == 0 ? RunInChild(check, true) : check();
}

}  // namespace veltrane::files::child
