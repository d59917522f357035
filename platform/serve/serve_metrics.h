// SPDX-License-Identifier: MIT
// The live view's own counters for /metrics, in the Prometheus text exposition format: requests
// answered by status code, those refused, and the event streams open. Counted on the server's
// threads; read by whichever thread answers /metrics.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>

namespace veltrane::serve {

// The content type of the exposition format.
inline constexpr const char* kMetricsContentType = "text/plain; version=0.0.4; charset=utf-8";

class ServeCounters {
 public:
  // One response, once it has been sent.
  void Count(int status);
  //   veltrane_live_view_requests_total{code}   responses by status code
  //   veltrane_live_view_refused_total          refused: no token, not GET or HEAD, too large or
  //                                             too slow, a foreign Host, too many streams (401,
  //                                             403, 405, 408, 413, 414, 421, 429, 431, 503)
  //   veltrane_live_view_open_streams           event streams open now
  std::string Text(int open_streams) const;

 private:
  mutable std::mutex mutex_;
  std::map<int, std::uint64_t> by_status_;
  std::uint64_t refused_ = 0;
};

}  // namespace veltrane::serve
