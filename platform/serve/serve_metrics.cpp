// SPDX-License-Identifier: MIT
#include "platform/serve/serve_metrics.h"

namespace veltrane::serve {

// Counts responses and refusals under one mutex and writes them out as Prometheus text.
// MetricsSample formats each sample line and puts labels in as given, so callers pass them already
// quoted and escaped. The number of open streams is not kept here but handed to Text.
std::string MetricsSample(std::string_view name, std::string_view labels, std::string_view value) {
  std::string text(name);
  if (!labels.empty()) text.append("{").append(labels).append("}");
  return text.append(" ").append(value).append("\n");
}

void ServeCounters::Count(int status) {
  std::lock_guard lock(mutex_);
  // A status seen for the first time starts at 0 and becomes 1 here.
  ++by_status_[status];
}

void ServeCounters::CountRefusal() {
  std::lock_guard lock(mutex_);
  ++refused_;
}

std::string ServeCounters::Text(int open_streams, std::string_view labels) const {
  // Held until the text is complete, so all counts come from one moment.
  std::lock_guard lock(mutex_);
  std::string text =
      "# HELP veltrane_live_view_requests_total Requests the live view has answered, by status "
      "code.\n# TYPE veltrane_live_view_requests_total counter\n";
  // The comma joins the caller's labels to the code: run="a" becomes run="a",code="200".
  const std::string before = labels.empty() ? std::string() : std::string(labels) + ",";
  for (const auto& [status, count] : by_status_) {
    text +=
        MetricsSample("veltrane_live_view_requests_total",
                      before + "code=\"" + std::to_string(status) + "\"", std::to_string(count));
  }
  text +=
      "# HELP veltrane_live_view_refused_total Requests the live view has refused.\n"
      "# TYPE veltrane_live_view_refused_total counter\n";
  text += MetricsSample("veltrane_live_view_refused_total", labels, std::to_string(refused_));
  text +=
      "# HELP veltrane_live_view_open_streams Event streams open.\n"
      "# TYPE veltrane_live_view_open_streams gauge\n";
  text += MetricsSample("veltrane_live_view_open_streams", labels, std::to_string(open_streams));
  return text;
}

}  // namespace veltrane::serve
