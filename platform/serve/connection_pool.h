// The live view's workers: a thread per connection being served, started when needed up to a
// fixed number and kept while more connections wait; connections beyond the number wait their turn
// (their sockets only, no buffers), so a crowd of clients cannot grow the program's memory.
#pragma once

#include <httplib.h>

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace veltrane::serve {

class ConnectionPool final : public httplib::TaskQueue {
 public:
  explicit ConnectionPool(std::size_t max_workers) : max_workers_(max_workers) {}
  ~ConnectionPool() override;

  void enqueue(std::function<void()> connection) override;
  void shutdown() override;

 private:
  void Work();

  const std::size_t max_workers_;
  std::mutex mutex_;
  std::condition_variable waiting_;
  std::deque<std::function<void()>> connections_;
  std::vector<std::thread> workers_;
  std::size_t idle_ = 0;
  bool stopping_ = false;
};

}  // namespace veltrane::serve
