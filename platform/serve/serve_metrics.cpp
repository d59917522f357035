// SPDX-License-Identifier: MIT
#include "platform/serve/serve_metrics.h"

namespace veltrane::serve {

namespace {

bool IsRefusal(int status) {
  switch (status) {
    case 401:
    case 403:
    case 405:
    case 408:
    case 413:
    case 414:
    case 421:
    case 429:
    case 431:
    case 503:
      return true;
    default:
      return false;
  }
}

}  // namespace

void ServeCounters::Count(int status) {
  std::lock_guard lock(mutex_);
  ++by_status_[status];
  if (IsRefusal(status)) ++refused_;
}

std::string ServeCounters::Text(int open_streams) const {
  std::lock_guard lock(mutex_);
  std::string text =
      "# HELP veltrane_live_view_requests_total Requests the live view has answered, by status "
      "code.\n# TYPE veltrane_live_view_requests_total counter\n";
  for (const auto& [status, count] : by_status_) {
    text += "veltrane_live_view_requests_total{code=\"" + std::to_string(status) + "\"} " +
            std::to_string(count) + "\n";
  }
  text +=
      "# HELP veltrane_live_view_refused_total Requests the live view has refused.\n"
      "# TYPE veltrane_live_view_refused_total counter\n"
      "veltrane_live_view_refused_total " +
      std::to_string(refused_) +
      "\n# HELP veltrane_live_view_open_streams Event streams open.\n"
      "# TYPE veltrane_live_view_open_streams gauge\n"
      "veltrane_live_view_open_streams " +
      std::to_string(open_streams) + "\n";
  return text;
}

}  // namespace veltrane::serve
