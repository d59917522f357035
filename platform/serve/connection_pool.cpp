// SPDX-License-Identifier: MIT
#include "platform/serve/connection_pool.h"

#include <malloc.h>

#include <thread>
#include <utility>

namespace veltrane::serve {

ConnectionPool::~ConnectionPool() { shutdown(); }

void ConnectionPool::enqueue(std::function<void()> connection) {
  std::lock_guard lock(mutex_);
  connections_.push_back(std::move(connection));
  // A worker woken for a connection still counts as idle until it takes it: each waiting
  // connection needs a worker of its own.
  if (connections_.size() > idle_ && workers_ < max_workers_) {
    ++workers_;
    std::thread([this] { Work(); }).detach();
  }
  waiting_.notify_one();
}

void ConnectionPool::shutdown() {
  if (stopping_hook_) std::exchange(stopping_hook_, nullptr)();
  std::unique_lock lock(mutex_);
  stopping_ = true;
  waiting_.notify_all();
  ended_.wait(lock, [this] { return workers_ == 0; });
}

void ConnectionPool::Work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    ++idle_;
    const bool woken =
        waiting_.wait_for(lock, idle_time_, [this] { return stopping_ || !connections_.empty(); });
    --idle_;
    if (connections_.empty()) {
      if (stopping_ || !woken) break;
      continue;
    }
    std::function<void()> connection = std::move(connections_.front());
    connections_.pop_front();
    lock.unlock();
    connection();
    lock.lock();
  }
  // The last worker of a crowd gives the memory it needed back to the system.
  if (--workers_ == 0) malloc_trim(0);
  // The last touch of the pool: the lock is given up as the thread returns.
  ended_.notify_all();
}

}  // namespace veltrane::serve
