// SPDX-License-Identifier: MIT
// The first records of a record stream held back, so that the run clock's step of the file is
// known before a replay uses its first record; a stream cannot be read twice.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "batch/record_stream.h"
#include "records/clock_steps.h"

namespace veltrane::batch {

class StepLookAhead {
 public:
  // Reads up to kStepSampleRecords records of `stream` at once.
  explicit StepLookAhead(RecordStream& stream);

  // The step most of the records held have; none for fewer than two.
  std::optional<std::int64_t> Step() const { return steps_.Most(); }
  // The stream's records in order, those held first.
  std::optional<StreamRecord> Next();

 private:
  struct Held {
    std::int64_t number = 0;
    std::array<std::uint8_t, records::kDataRecordLength> bytes{};
  };

  RecordStream& stream_;
  std::vector<Held> held_;
  std::size_t next_held_ = 0;
  bool stream_ended_ = false;
  records::ClockSteps steps_;
};

// The display interval of a replay of `data_name` held by `look_ahead`: the one asked for, or the
// file's step when none is (60 s when the step is none a recording has). Says on standard error
// when the file's step is taken and is not 60 s, and warns when the one asked for is not the
// file's step, for the energies are reckoned with it.
std::int16_t ReplayDisplayInterval(const StepLookAhead& look_ahead, const std::string& data_name,
                                   std::optional<std::int16_t> asked);

}  // namespace veltrane::batch
