// SPDX-License-Identifier: MIT
// The page's one event stream (/stream), so that a browser's few connections to a host are enough
// for many tabs: each record's values ("values", record by record, as /values/stream), the
// screen's picture ("screen": {"frame", "png" in base64}; the latest only, at most ten a second,
// the last change never left out), the run's state when it changes ("run": "going" or "menu"),
// "warning" first if the view has one for the page, and "alive" while nothing else comes and the
// main loop is not stuck. Every event's id is the
// run and the last record sent, so that a page that reconnects goes on after it.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/serve/live_feed.h"

namespace veltrane::serve {

// "event: NAME\nid: RUN-ID\ndata: DATA\n\n".
std::string EventText(std::string_view name, std::string_view run, std::uint64_t id,
                      std::string_view data);

struct StreamPicture {
  std::uint64_t frame = 0;
  std::shared_ptr<const std::vector<std::uint8_t>> png;  // null: none could be made
};

struct PageStreamTiming {
  std::chrono::milliseconds picture_interval{100};
  double alive_seconds = 1;  // "alive" after this long without another event
  std::chrono::milliseconds stuck{2000};
};

class PageStream {
 public:
  // `resume`: the last record the page had (0: none; it starts at the latest). `warning`: what
  // the page is to show of the view's safety (empty: nothing).
  PageStream(const LiveFeed& feed, std::function<StreamPicture()> picture, PageStreamTiming timing,
             std::uint64_t resume, std::string warning);

  // The next event's text; empty for a heartbeat; nothing once the page has fallen further
  // behind than the records kept (it is to come back) or the feed has closed.
  std::optional<std::string> Next();

 private:
  std::optional<std::string> Picture();

  const LiveFeed& feed_;
  std::function<StreamPicture()> picture_;
  PageStreamTiming timing_;
  std::uint64_t record_ = 0;  // the last record sent
  bool joined_ = false;
  std::uint64_t frame_ = 0;  // the last frame sent
  std::chrono::steady_clock::time_point picture_at_{};
  int run_going_ = -1;
  std::string warning_;  // still to be sent
};

}  // namespace veltrane::serve
