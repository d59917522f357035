// SPDX-License-Identifier: MIT
#include "records/clock_steps.h"

#include <limits>

namespace veltrane::records {

// Tallies the differences between successive clocks, adding a run of equal steps to counts_ only
// when the step changes. Clocks 0, 10, 20, 35 leave 10 counted twice in counts_ and 15 as the
// current run; Counts joins them, Most gives 10 and Others 4 - 1 - 2 = 1.
void ClockSteps::Take(std::int32_t clock) {
  if (records_++ > 0) {
    // Widened first, so clocks at opposite ends of 32 bits cannot overflow.
    const std::int64_t step = std::int64_t{clock} - last_;
    if (run_length_ > 0 && step != run_step_) {
      counts_[run_step_] += run_length_;
      run_length_ = 0;
    }
    run_step_ = step;
    ++run_length_;
  }
  last_ = clock;
}

std::unordered_map<std::int64_t, std::int64_t> ClockSteps::Counts() const {
  std::unordered_map<std::int64_t, std::int64_t> counts = counts_;
  if (run_length_ > 0) counts[run_step_] += run_length_;
  return counts;
}

std::optional<std::int64_t> ClockSteps::Most() const {
  std::optional<std::int64_t> most;
  std::int64_t most_count = 0;
  for (const auto& [step, count] : Counts()) {
    // The tie rule keeps the result independent of the map's order.
    if (count > most_count || (count == most_count && step < *most)) {
      most_count = count;
      most = step;
    }
  }
  return most;
}

std::int64_t ClockSteps::Others() const {
  const std::optional<std::int64_t> most = Most();
  return most ? records_ - 1 - Counts().at(*most) : 0;
}

std::optional<std::int16_t> DisplayIntervalOfStep(std::optional<std::int64_t> step) {
  if (!step || *step < 1 || *step > std::numeric_limits<std::int16_t>::max()) return std::nullopt;
  return static_cast<std::int16_t>(*step);
}

}  // namespace veltrane::records
