// SPDX-License-Identifier: MIT
// Chunks of a dataset pressed as HDF5's shuffle and deflate filters press them, on worker
// threads, and handed back in the order they were given: the bytes a reader's filters undo, the
// same for any number of workers.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

struct libdeflate_compressor;

namespace veltrane::tables {

// A zlib stream maker (libdeflate's: the same format as zlib's, made two to three times as fast),
// one for each thread that presses.
class Deflater {
 public:
  explicit Deflater(int level);
  ~Deflater();
  Deflater(const Deflater&) = delete;
  Deflater& operator=(const Deflater&) = delete;

  // HDF5's shuffle of `raw`, elements of `element` bytes (the first byte of every element, then
  // the second of every element, and so on), then deflated into a zlib stream, which HDF5's
  // deflate filter inflates.
  std::vector<unsigned char> Press(const std::vector<unsigned char>& raw, std::size_t element);

 private:
  libdeflate_compressor* compressor_;
  std::vector<unsigned char> shuffled_;
};

class ChunkPress {
 public:
  using Pressed = std::function<void(std::size_t tag, const std::vector<unsigned char>& bytes)>;

  // `workers` threads press; with 0 every chunk is pressed by Put itself. `done` gets each
  // chunk's bytes on the thread that calls Put or Drain, in the order of the Puts.
  ChunkPress(int workers, int level, Pressed done);
  // Without Drain (a failure elsewhere) the threads stop and leave their work.
  ~ChunkPress();
  ChunkPress(const ChunkPress&) = delete;
  ChunkPress& operator=(const ChunkPress&) = delete;

  // Hands on a chunk; while the workers are far behind, presses chunks itself and hands on what
  // is finished.
  // Rethrows a failure of `done` or of the pressing.
  void Put(std::size_t tag, std::vector<unsigned char> raw, std::size_t element);
  // Hands on every chunk still at work.
  void Drain();

 private:
  struct Job {
    std::size_t tag = 0;
    std::size_t element = 0;
    std::vector<unsigned char> raw;
    std::vector<unsigned char> pressed;
    bool ready = false;
  };

  void Work(Deflater& deflater);
  void PressJob(Deflater& deflater, Job& job);
  // Hands on the finished jobs at the front; with `wait`, waits for the first one first.
  void HandOn(bool wait);

  Deflater own_;  // for the chunks the thread of Put and Drain presses itself
  Pressed done_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Job> jobs_;       // in the order of the Puts
  std::size_t handed_on_ = 0;  // jobs done and taken off the front, counted from the first
  std::size_t claimed_ = 0;    // jobs a worker took, counted the same way
  std::size_t most_waiting_;
  std::exception_ptr failure_;
  bool stop_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace veltrane::tables
