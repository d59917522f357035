// SPDX-License-Identifier: MIT
#include "platform/frontend/timer_slack.h"

#include <sys/prctl.h>

#include <utility>

namespace veltrane::frontend {

// Sets the calling thread's timer slack to 1 ns, as 0 would restore the default; a thread_local
// flag makes it once per thread.
void AskForNoTimerSlack() {
  thread_local bool asked = false;
  if (!std::exchange(asked, true)) prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
}

}  // namespace veltrane::frontend
