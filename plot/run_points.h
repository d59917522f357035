// SPDX-License-Identifier: MIT
// A replayed run's points as the plot takes them: each record's place on the time axis and one
// value for each trace, spooled while the replay goes (see point_spool.h), then reduced to pixel
// columns once the run's time range is known. Memory grows with the page's width and the traces,
// not with the run.
#pragma once

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "batch/channel_choice.h"
#include "batch/replay_row.h"
#include "channels/channel_table.h"
#include "plot/axis_ticks.h"
#include "plot/chart.h"
#include "plot/point_spool.h"
#include "plot/trace_envelope.h"

namespace veltrane::plot {

// The lowest and highest finite value; low > high when there is none.
struct ValueSpan {
  double low = std::numeric_limits<double>::infinity();
  double high = -std::numeric_limits<double>::infinity();
};

// A trace as the chart needs it.
struct ReducedTrace {
  std::vector<ColumnValues> columns;
  ValueSpan span;              // of every record
  ValueSpan span_after_first;  // of the records after the first
  float first = 0.0F;          // the first record's value
};

struct RunPointsOptions {
  std::vector<batch::ChannelChoice> channels;
  std::string constants_file;  // as messages name it
  std::string data_file;
  bool balance = false;  // three traces after the channels': joules in, joules out, in - out
  bool overlay = false;
  std::size_t most_overlaid = 0;  // the traces one panel tells apart: more are refused
  bool elapsed = false;  // the time axis in elapsed seconds instead of the records' moments
  bool comments = false;
};

class RunPoints final : public batch::ReplayRowSink {
 public:
  explicit RunPoints(RunPointsOptions options);

  // Resolves the channels; refuses an overlay of more traces than one panel tells apart.
  void Start(const channels::ChannelTable& table) override;
  // Raises RuntimeError for a record without a date and time (unless elapsed) and when the spool
  // fails.
  void Take(const batch::ReplayRow& row) override;

  const channels::ChannelTable& Table() const { return table_; }
  const std::vector<int>& Channels() const { return channels_; }
  std::int64_t Records() const { return records_; }
  // Of the first and the last record, and the range of all; only when there are records.
  double FirstX() const { return first_x_; }
  double LastX() const { return last_x_; }
  AxisRange XRange() const;
  const std::vector<CommentMark>& Comments() const { return marks_; }

  // Each trace over the columns of `scale`, in the order of the traces; once.
  std::vector<ReducedTrace> Reduce(const ColumnScale& scale);

 private:
  double Moment(const batch::ReplayRow& row) const;

  RunPointsOptions options_;
  channels::ChannelTable table_;
  std::vector<int> channels_;
  std::string comment_;  // the last record's, as it is
  std::vector<CommentMark> marks_;
  std::int64_t records_ = 0;
  double first_x_ = 0.0;
  double last_x_ = 0.0;
  double low_x_ = std::numeric_limits<double>::infinity();
  double high_x_ = -std::numeric_limits<double>::infinity();
  std::vector<float> row_;  // the values of the record being taken, one a trace
  std::optional<PointSpool> spool_;
};

}  // namespace veltrane::plot
