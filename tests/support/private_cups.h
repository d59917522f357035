// SPDX-License-Identifier: MIT
// A CUPS scheduler of the test's own: cupsd with its configuration, spool and a queue in a
// temporary directory, reached through a local socket (CUPS_SERVER is set for the test process
// and so for every lp it starts). The queue's backend keeps each job's bytes and title as files.
// A raw queue takes any bytes; a text queue is typed as a printer of text is: CUPS gives it only
// jobs it takes for text/plain, through a filter that heads each job with the type it was given.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>

#include "support/temp_directory.h"

namespace veltrane::testing {

class PrivateCups {
 public:
  // Why no scheduler can be started here (CUPS is not installed), or nothing when one can.
  static std::optional<std::string> Unavailable();

  enum class Queue { Raw, Text };
  // Starts cupsd and adds the queue `queue`; no queue is the default. Throws
  // std::runtime_error (with cupsd's log) when the scheduler does not come up.
  explicit PrivateCups(const std::string& queue, Queue kind = Queue::Raw);
  ~PrivateCups();
  PrivateCups(const PrivateCups&) = delete;
  PrivateCups& operator=(const PrivateCups&) = delete;

  // The bytes the backend received for job `number` (1 for the first), once it has them all, or
  // nothing when they have not arrived within `patience`.
  std::optional<std::string> Job(int number, std::chrono::seconds patience) const;
  // The job's title as the backend was given it.
  std::string Title(int number) const {
    return dir_.Read("out/job-" + std::to_string(number) + ".title");
  }
  std::string Log() const { return dir_.Read("error_log"); }

 private:
  TempDirectory dir_;
  pid_t cupsd_ = -1;
  std::optional<std::string> saved_server_;
};

}  // namespace veltrane::testing
