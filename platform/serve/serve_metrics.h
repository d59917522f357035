// SPDX-License-Identifier: MIT
// The live view's own counters for /metrics, in the Prometheus text exposition format: requests
// answered by status code, those refused, and the event streams open. Counted on the server's
// threads; read by whichever thread answers /metrics.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

namespace veltrane::serve {

// The content type of the exposition format.
inline constexpr const char* kMetricsContentType = "text/plain; version=0.0.4; charset=utf-8";

// `name{labels} value`, without the braces when there are no labels.
std::string MetricsSample(std::string_view name, std::string_view labels, std::string_view value);

class ServeCounters {
 public:
  // One response, once it has been sent.
  void Count(int status);
  // One request refused: no token, not GET or HEAD, a malformed, too large or too slow head, a
  // foreign Host, too many streams. (A 503 that says no record has been shown yet is no refusal.)
  void CountRefusal();
  //   veltrane_live_view_requests_total{code}   responses by status code
  //   veltrane_live_view_refused_total          requests refused
  //   veltrane_live_view_open_streams           event streams open now
  // each series with `labels` besides.
  std::string Text(int open_streams, std::string_view labels) const;

 private:
  mutable std::mutex mutex_;
  std::map<int, std::uint64_t> by_status_;
  std::uint64_t refused_ = 0;
};

}  // namespace veltrane::serve
