// SPDX-License-Identifier: MIT
// The live view's workers: a thread per connection being served, started when needed up to a
// fixed number and ended after a while without work; connections beyond the number wait their turn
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
  explicit ConnectionPool(std::size_t max_workers,
                          std::chrono::milliseconds idle_time = std::chrono::seconds(5))
      : max_workers_(max_workers), idle_time_(idle_time) {}
  ~ConnectionPool() override;

  void enqueue(std::function<void()> connection) override;
  // Serves the connections already accepted, then returns when every worker has ended.
  void shutdown() override;

 private:
  void Work();

  const std::size_t max_workers_;
  const std::chrono::milliseconds idle_time_;
  std::mutex mutex_;
  std::condition_variable waiting_;
  std::condition_variable ended_;
  std::deque<std::function<void()>> connections_;
  std::size_t workers_ = 0;
  std::size_t idle_ = 0;
  bool stopping_ = false;
};

}  // namespace veltrane::serve
