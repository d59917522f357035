// SPDX-License-Identifier: MIT
#include "tables/hdf5/chunk_press.h"

#include <libdeflate.h>

#include <algorithm>
#include <memory>
#include <new>
#include <stdexcept>

namespace veltrane::tables {

namespace {

// The shuffle of the common element sizes in one pass over the chunk, the element's size known to
// the compiler.
template <std::size_t kElement>
void Shuffle(const std::vector<unsigned char>& raw, std::vector<unsigned char>& shuffled) {
  // With ten bytes and kElement 4, count is 2 and the output takes bytes 0, 4, 1, 5, 2, 6, 3, 7,
  // then 8 and 9 in place.
  shuffled.resize(raw.size());
  const std::size_t count = raw.size() / kElement;
  unsigned char* const out = shuffled.data();
  for (std::size_t n = 0; n < count; ++n) {
    const unsigned char* const element = raw.data() + n * kElement;
    for (std::size_t byte = 0; byte < kElement; ++byte) out[byte * count + n] = element[byte];
  }
  // Bytes past the last whole element stay where they are, as HDF5's shuffle leaves them.
  std::copy(raw.begin() + static_cast<std::ptrdiff_t>(count * kElement), raw.end(),
            shuffled.begin() + static_cast<std::ptrdiff_t>(count * kElement));
}

}  // namespace

Deflater::Deflater(int level) : compressor_(libdeflate_alloc_compressor(level)) {
  if (compressor_ == nullptr) throw std::bad_alloc();
}

Deflater::~Deflater() { libdeflate_free_compressor(compressor_); }

std::vector<unsigned char> Deflater::Press(const std::vector<unsigned char>& raw,
                                           std::size_t element) {
  const std::vector<unsigned char>* input = &raw;
  if (element == 4) {
    Shuffle<4>(raw, shuffled_);
    input = &shuffled_;
  } else if (element == 8) {
    Shuffle<8>(raw, shuffled_);
    input = &shuffled_;
  } else if (element > 1) {
    shuffled_.resize(raw.size());
    const std::size_t count = raw.size() / element;
    for (std::size_t byte = 0; byte < element; ++byte) {
      unsigned char* out = shuffled_.data() + byte * count;
      const unsigned char* in = raw.data() + byte;
      for (std::size_t n = 0; n < count; ++n) out[n] = in[n * element];
    }
    input = &shuffled_;
  }
  std::vector<unsigned char> pressed(libdeflate_zlib_compress_bound(compressor_, input->size()));
  const std::size_t length = libdeflate_zlib_compress(compressor_, input->data(), input->size(),
                                                      pressed.data(), pressed.size());
  if (length == 0) throw std::runtime_error("a chunk could not be deflated");
  pressed.resize(length);
  return pressed;
}

// most_waiting_ limits the queue a Put leaves behind: three workers give 16 * 4 = 64 chunks. Each
// thread gets its own Deflater, as Press writes to the shuffled_ buffer inside it.
ChunkPress::ChunkPress(int workers, int level, Pressed done)
    : own_(level),
      done_(std::move(done)),
      most_waiting_(16 * (static_cast<std::size_t>(workers) + 1)) {
  for (int n = 0; n < workers; ++n) {
    threads_.emplace_back(
        [this, deflater = std::make_shared<Deflater>(level)] { Work(*deflater); });
  }
}

ChunkPress::~ChunkPress() {
  {
    // Set under the lock, or a worker between testing stop_ and going to sleep could miss the
    // wake-up and join would never return.
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  changed_.notify_all();
  for (std::thread& thread : threads_) thread.join();
}

void ChunkPress::Put(std::size_t tag, std::vector<unsigned char> raw, std::size_t element) {
  if (threads_.empty()) {
    done_(tag, own_.Press(raw, element));
    return;
  }
  {
    std::lock_guard lock(mutex_);
    if (failure_) std::rethrow_exception(failure_);
    // Adding or removing at the ends of a deque leaves references to its other elements valid, so
    // threads can go on pressing their jobs meanwhile.
    jobs_.push_back({tag, element, std::move(raw), {}, false});
  }
  changed_.notify_all();
  HandOn(false);
  while (jobs_.size() > most_waiting_) HandOn(true);
}

void ChunkPress::Drain() {
  while (true) {
    {
      std::lock_guard lock(mutex_);
      if (jobs_.empty()) return;
    }
    HandOn(true);
  }
}

// The wait holds for the first job only; after it the loop takes whatever is ready and returns at
// the first job that is not, which keeps the order of the Puts.
void ChunkPress::HandOn(bool wait) {
  while (true) {
    Job job;
    {
      std::unique_lock lock(mutex_);
      // Rather than wait for the workers, this thread presses a chunk none has taken yet.
      while (wait && !failure_ && !jobs_.empty() && !jobs_.front().ready &&
             claimed_ < handed_on_ + jobs_.size()) {
        // claimed_ counts from the first Put, the deque from its front: with 5 handed on and 7
        // claimed, the next job is jobs_[2]. Only ready, hence claimed, jobs leave the front, so
        // the difference cannot go below zero.
        Job& own = jobs_[claimed_++ - handed_on_];
        // PressJob takes the mutex itself, so holding it here would deadlock.
        lock.unlock();
        PressJob(own_, own);
        lock.lock();
      }
      if (wait) {
        changed_.wait(lock, [&] { return failure_ || jobs_.empty() || jobs_.front().ready; });
      }
      if (failure_) std::rethrow_exception(failure_);
      if (jobs_.empty() || !jobs_.front().ready) return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
      ++handed_on_;
    }
    wait = false;
    done_(job.tag, job.pressed);
  }
}

void ChunkPress::Work(Deflater& deflater) {
  while (true) {
    Job* job = nullptr;
    {
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [&] { return stop_ || claimed_ < handed_on_ + jobs_.size(); });
      if (stop_) return;
      job = &jobs_[claimed_++ - handed_on_];
    }
    PressJob(deflater, *job);
  }
}

// Called without the lock: a claimed job is no other thread's until it is ready.
void ChunkPress::PressJob(Deflater& deflater, Job& job) {
  try {
    std::vector<unsigned char> pressed = deflater.Press(job.raw, job.element);
    std::lock_guard lock(mutex_);
    job.pressed = std::move(pressed);
    job.raw.clear();
    // Once the lock is released the job may be taken off the queue and destroyed, so nothing after
    // this touches it.
    job.ready = true;
  } catch (...) {
    // An exception leaving a worker's thread function would end the program, so it is kept for Put
    // or HandOn to rethrow.
    std::lock_guard lock(mutex_);
    failure_ = std::current_exception();
  }
  // Workers and the thread of Put and Drain wait on the same condition, so notifying just one
  // might wake the wrong one.
  changed_.notify_all();
}

}  // namespace veltrane::tables
