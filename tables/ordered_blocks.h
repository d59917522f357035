// SPDX-License-Identifier: MIT
// Items gathered on one thread into blocks, the blocks turned into CSV text on worker threads and
// written by a thread of their own in the order they were filled. A fixed number of blocks goes
// round, so the memory stays bounded however long the input: the filling thread waits for a free
// block when all are at work.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <thread>
#include <vector>

#include "batch/command_output.h"
#include "tables/csv_writer.h"

namespace veltrane::tables {

template <typename Item>
class OrderedBlocks {
 public:
  using Format = std::function<void(std::span<const Item> items, CsvWriter& text)>;

  // `workers` threads run `format`, one block of `block_items` at a time; one more writes to `out`
  // (without finishing it).
  OrderedBlocks(int workers, std::size_t block_items, Format format, batch::CommandOutput& out)
      : format_(std::move(format)), out_(out) {
    const std::size_t blocks = 2 * static_cast<std::size_t>(workers) + 2;
    for (std::size_t n = 0; n < blocks; ++n) {
      blocks_.push_back(std::make_unique<Block>());
      blocks_.back()->items.resize(block_items);
      free_.push_back(blocks_.back().get());
    }
    for (int n = 0; n < workers; ++n) threads_.emplace_back([this] { FormatBlocks(); });
    threads_.emplace_back([this] { WriteBlocks(); });
  }

  // Without Finish (a failure elsewhere) the threads stop and leave their work.
  ~OrderedBlocks() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    changed_.notify_all();
    for (std::thread& thread : threads_) thread.join();
  }
  OrderedBlocks(const OrderedBlocks&) = delete;
  OrderedBlocks& operator=(const OrderedBlocks&) = delete;

  // The place of the next item. Rethrows a failure of the formatting or the writing.
  Item& Next() {
    if (filling_ == nullptr || filling_->filled == filling_->items.size()) TakeFreeBlock();
    return filling_->items[filling_->filled++];
  }

  // Formats and writes what is left, then stops the threads. Rethrows a failure.
  void Finish() {
    if (filling_ != nullptr) Submit();
    {
      std::lock_guard lock(mutex_);
      no_more_ = true;
    }
    changed_.notify_all();
    for (std::thread& thread : threads_) thread.join();
    threads_.clear();
    if (failure_) std::rethrow_exception(failure_);
  }

 private:
  struct Block {
    std::vector<Item> items;
    std::size_t filled = 0;
    bool formatted = false;
    CsvWriter text;
  };

  void TakeFreeBlock() {
    if (filling_ != nullptr) Submit();
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return !free_.empty() || stop_; });
    if (failure_) std::rethrow_exception(failure_);
    filling_ = free_.back();
    free_.pop_back();
  }

  void Submit() {
    {
      std::lock_guard lock(mutex_);
      to_format_.push_back(filling_);
      in_order_.push_back(filling_);
    }
    filling_ = nullptr;
    changed_.notify_all();
  }

  void FormatBlocks() {
    while (true) {
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [this] { return !to_format_.empty() || no_more_ || stop_; });
      if (stop_ || to_format_.empty()) return;
      Block* const block = to_format_.front();
      to_format_.pop_front();
      lock.unlock();
      const bool done = Guarded(
          [&] { format_(std::span<const Item>(block->items.data(), block->filled), block->text); });
      lock.lock();
      block->formatted = done;
      lock.unlock();
      changed_.notify_all();
    }
  }

  void WriteBlocks() {
    while (true) {
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [this] {
        return stop_ || (!in_order_.empty() && in_order_.front()->formatted) ||
               (no_more_ && in_order_.empty());
      });
      if (stop_ || in_order_.empty()) return;
      Block* const block = in_order_.front();
      in_order_.pop_front();
      lock.unlock();
      Guarded([&] { out_.Write(block->text.Buffered()); });
      block->text.Clear();
      block->filled = 0;
      block->formatted = false;
      lock.lock();
      free_.push_back(block);
      lock.unlock();
      changed_.notify_all();
    }
  }

  // Runs the work; a failure is kept for the filling thread and stops everyone.
  bool Guarded(const std::function<void()>& work) {
    try {
      work();
      return true;
    } catch (...) {
      {
        std::lock_guard lock(mutex_);
        if (!failure_) failure_ = std::current_exception();
        stop_ = true;
      }
      changed_.notify_all();
      return false;
    }
  }

  Format format_;
  batch::CommandOutput& out_;
  std::vector<std::unique_ptr<Block>> blocks_;
  std::vector<std::thread> threads_;
  Block* filling_ = nullptr;  // the filling thread's own; not guarded

  std::mutex mutex_;  // guards what follows
  std::condition_variable changed_;
  std::vector<Block*> free_;
  std::deque<Block*> to_format_;
  std::deque<Block*> in_order_;  // submitted and not yet written
  bool no_more_ = false;         // every block is submitted
  bool stop_ = false;            // a failure, or the end without Finish: leave the work
  std::exception_ptr failure_;
};

}  // namespace veltrane::tables
