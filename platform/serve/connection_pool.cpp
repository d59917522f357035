#include "platform/serve/connection_pool.h"

namespace veltrane::serve {

ConnectionPool::~ConnectionPool() { shutdown(); }

void ConnectionPool::enqueue(std::function<void()> connection) {
  {
    std::lock_guard lock(mutex_);
    connections_.push_back(std::move(connection));
    if (idle_ == 0 && workers_.size() < max_workers_) workers_.emplace_back([this] { Work(); });
  }
  waiting_.notify_one();
}

void ConnectionPool::shutdown() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  waiting_.notify_all();
  for (std::thread& worker : workers_) {
    if (worker.joinable()) worker.join();
  }
  workers_.clear();
}

void ConnectionPool::Work() {
  for (;;) {
    std::function<void()> connection;
    {
      std::unique_lock lock(mutex_);
      ++idle_;
      waiting_.wait(lock, [this] { return stopping_ || !connections_.empty(); });
      --idle_;
      // Connections already accepted are still served (and closed) when the server stops.
      if (connections_.empty()) return;
      connection = std::move(connections_.front());
      connections_.pop_front();
    }
    connection();
  }
}

}  // namespace veltrane::serve
