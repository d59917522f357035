// SPDX-License-Identifier: MIT
#include "batch/step_look_ahead.h"

#include <algorithm>

#include "batch/message_line.h"
#include "settings/run_settings.h"

namespace veltrane::batch {

// Takes the first records off the stream early and hands them out again in order, so that their
// clock steps can be judged before the replay starts. The constructor fills the store and feeds
// each run clock to the step count, Next empties the store and then reads on, and
// ReplayDisplayInterval turns the step into seconds a record. The stream must outlive this object.
StepLookAhead::StepLookAhead(RecordStream& stream) : stream_(stream) {
  held_.reserve(records::kStepSampleRecords);
  while (held_.size() < static_cast<std::size_t>(records::kStepSampleRecords)) {
    const std::optional<StreamRecord> record = stream_.Next();
    if (!record) {
      stream_ended_ = true;
      break;
    }
    Held& held = held_.emplace_back();
    held.number = record->number;
    std::copy(record->bytes.begin(), record->bytes.end(), held.bytes.begin());
    steps_.Take(records::RunClockOf(record->bytes));
  }
}

std::optional<StreamRecord> StepLookAhead::Next() {
  if (next_held_ < held_.size()) {
    const Held& held = held_[next_held_++];
    return StreamRecord{held.number, held.bytes};
  }
  // An end met while filling the store is remembered, so the stream is not asked again after it.
  if (stream_ended_) return std::nullopt;
  return stream_.Next();
}

std::int16_t ReplayDisplayInterval(const StepLookAhead& look_ahead, const std::string& data_name,
                                   std::optional<std::int16_t> asked) {
  const std::optional<std::int16_t> step = records::DisplayIntervalOfStep(look_ahead.Step());
  const std::string seconds = step ? std::to_string(*step) + " s" : "";
  if (asked) {
    // Without a usable step there is nothing to compare, and the interval asked for is taken
    // without a warning.
    if (step && *step != *asked) {
      PrintWarning(data_name + ": the records are " + seconds +
                   " apart, replayed with --display-interval " + std::to_string(*asked) +
                   ": the energies are reckoned with " + std::to_string(*asked) + " s a record");
    }
    return *asked;
  }
  const std::int16_t interval = step.value_or(settings::kStartDisplayInterval);
  // A missing step gives the start value, so the message is never printed with its seconds empty.
  if (interval != settings::kStartDisplayInterval) {
    PrintMessage(data_name + ": the records are " + seconds +
                 " apart: replayed with a display interval of " + seconds +
                 " (--display-interval sets another)");
  }
  return interval;
}

}  // namespace veltrane::batch
