// SPDX-License-Identifier: MIT
#include "plot/run_points.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/runtime/runtime_error.h"
#include "platform/text/cp437_text.h"
#include "records/record_timestamp.h"

namespace veltrane::plot {

namespace {

using runtime::ErrorCode;
using runtime::RuntimeError;

// Gathers a replay into a spool, then reduces it to pixel columns in a second pass. Start must
// come first, as it resolves the channels and sizes the row and the spool; Take then appends one
// row a record and tracks the range of x. XRange is final only after the last Take, and Reduce
// reads the spool back once. Widen skips NaN and infinities, so a span without finite values stays
// inverted.
void Widen(ValueSpan& span, float value) {
  if (!std::isfinite(value)) return;
  span.low = std::min(span.low, double{value});
  span.high = std::max(span.high, double{value});
}

}  // namespace

RunPoints::RunPoints(RunPointsOptions options) : options_(std::move(options)) {}

void RunPoints::Start(const channels::ChannelTable& table) {
  table_ = table;
  channels_ = batch::ResolveChannels(options_.channels, table, options_.constants_file);
  if (options_.overlay && channels_.size() > options_.most_overlaid) {
    throw RuntimeError(ErrorCode::Refused, "--overlay", 0,
                       "one panel tells " + std::to_string(options_.most_overlaid) +
                           " traces apart, not " + std::to_string(channels_.size()) +
                           ": draw them without --overlay, or in more plots");
  }
  // The balance adds three places after the channels; Take fills the row and Reduce returns the
  // traces in this same order.
  row_.resize(channels_.size() + (options_.balance ? 3 : 0));
  spool_.emplace(row_.size());
}

void RunPoints::Take(const batch::ReplayRow& row) {
  const double x = options_.elapsed ? row.elapsed_seconds : Moment(row);
  // First and last follow the records' order, low and high the values: they differ when a record's
  // time steps back.
  if (records_ == 0) first_x_ = x;
  last_x_ = x;
  low_x_ = std::min(low_x_, x);
  high_x_ = std::max(high_x_, x);
  ++records_;
  // Texts A, A, B, A give marks at records 1, 3 and 4. The first record is marked even when its
  // comment is empty, which equals the initial comment_.
  if (options_.comments && (records_ == 1 || row.comment != comment_)) {
    comment_.assign(row.comment);
    marks_.push_back({x, text::Utf8OfField(row.comment)});
  }
  std::size_t trace = 0;
  for (const int channel : channels_) row_[trace++] = row.values[static_cast<std::size_t>(channel)];
  if (options_.balance) {
    row_[trace++] = row.joules_in;
    row_[trace++] = row.joules_out;
    row_[trace] = static_cast<float>(double{row.joules_in} - row.joules_out);
  }
  spool_->Append(x, row_);
}

AxisRange RunPoints::XRange() const {
  // A single record, or records all at one moment, would give a range of zero width, which
  // ColumnScale divides by; x = 100 gives 70 to 130 instead.
  if (high_x_ > low_x_) return {low_x_, high_x_};
  return {low_x_ - 30.0, high_x_ + 30.0};
}

std::vector<ReducedTrace> RunPoints::Reduce(const ColumnScale& scale) {
  std::vector<ColumnEnvelope> envelopes(row_.size(), ColumnEnvelope(scale.Columns()));
  std::vector<ReducedTrace> traces(row_.size());
  bool first = true;
  spool_->ReadBack([&](double x, std::span<const float> values) {
    const int column = scale.ColumnOf(x);
    for (std::size_t i = 0; i < values.size(); ++i) {
      envelopes[i].Add(column, values[i]);
      Widen(traces[i].span, values[i]);
      // Stored unfiltered, so `first` may be NaN or infinite although the spans leave such values
      // out. With one record, span_after_first stays inverted.
      if (first) traces[i].first = values[i];
      if (!first) Widen(traces[i].span_after_first, values[i]);
    }
    first = false;
  });
  for (std::size_t i = 0; i < traces.size(); ++i) traces[i].columns = envelopes[i].Columns();
  return traces;
}

double RunPoints::Moment(const batch::ReplayRow& row) const {
  const auto moment = records::RecordMoment(row.date, row.time);
  if (!moment) {
    throw RuntimeError(ErrorCode::Refused, options_.data_file, 0,
                       "record " + std::to_string(row.record) +
                           " has no date and time to plot it by (plot over --elapsed seconds)");
  }
  return static_cast<double>(*moment);
}

}  // namespace veltrane::plot
