// SPDX-License-Identifier: MIT
// The live view's workers: a thread per connection being served, started when needed up to a
// fixed number and ended after a while without work (a new one whenever more connections wait than
// there are workers free to take them); connections beyond the number wait their turn
// (their sockets only, no buffers), so a crowd of clients cannot grow the program's memory, and
// the memory a crowd needed is given back when it has gone.
#pragma once

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>

namespace veltrane::serve {

class ConnectionPool final : public httplib::TaskQueue {
 public:
  // `stopping` is called once as the pool begins to shut down, before the last connections are
  // served: whatever hands connections back to the pool is to stop doing so.
  explicit ConnectionPool(std::size_t max_workers,
                          std::chrono::milliseconds idle_time = std::chrono::seconds(5),
                          std::function<void()> stopping = {})
      : max_workers_(max_workers), idle_time_(idle_time), stopping_hook_(std::move(stopping)) {}
  ~ConnectionPool() override;

  void enqueue(std::function<void()> connection) override;
  // Serves the connections already accepted, then returns when every worker has ended.
  void shutdown() override;

 private:
  void Work();

  const std::size_t max_workers_;
  const std::chrono::milliseconds idle_time_;
  std::function<void()> stopping_hook_;
  std::mutex mutex_;
  std::condition_variable waiting_;
  std::condition_variable ended_;
  std::deque<std::function<void()>> connections_;
  std::size_t workers_ = 0;
  std::size_t idle_ = 0;
  bool stopping_ = false;
};

}  // namespace veltrane::serve
