// SPDX-License-Identifier: MIT
// The replay as an HDF5 file: one row per record in datasets an analyst reads with h5py or any
// HDF5 reader. Written beside the target under a hidden temporary name (removed on failure and on
// a signal that ends the run) and renamed over it only when all is written.
//
//   record           int64    (records)            the record's number in its file
//   timestamp        string   (records)            "yyyy-mm-ddThh:mm:ss", empty for a record
//                                                  with no sound date and time
//   elapsed_seconds  int32    (records)
//   gas              float32  (records)
//   values           float32  (records, channels)  the chosen display channels; attributes
//                                                  channels, short_names, long_names,
//                                                  offset_volts, scale_factor (and units,
//                                                  with the units)
//   joules_in, joules_out, ch80  float32 (records) ch80 with its short_name and long_name (and
//                                                  unit)
//   comment          string   (records)            with comments: the operator's comment, UTF-8,
//                                                  the padding cut
//   file attributes  data_file, constants_file
//
// The datasets are chunked and compressed (shuffle and deflate) and grow as the records come.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "channels/channel_table.h"
#include "channels/limits/channel_limits.h"
#include "tables/replay_csv.h"

namespace veltrane::tables {

struct Hdf5Names {
  std::string data_file;  // as the user named them
  std::string constants_file;
};

// The longest comment as UTF-8: each of its bytes may take three.
inline constexpr std::size_t kHdf5CommentLength = 3 * records::kCommentLength;

class ReplayHdf5 {
 public:
  // Creates the temporary file with its datasets and attributes; `chosen` are the display
  // channels of `values`' columns. With `units`, `values` has the attribute `units` and `ch80`
  // the attribute `unit` (empty for a channel without one). Raises RuntimeError carrying
  // `file_name`. `jobs` threads are at work: this one, and `jobs` - 1 that compress the chunks;
  // the bytes of the file are the same for any number.
  ReplayHdf5(const std::string& file_name, std::vector<int> chosen,
             const channels::ChannelTable& table, const Hdf5Names& names,
             const channels::limits::ChannelLimits* units = nullptr, bool comments = false,
             int jobs = 1);
  // Without Commit() the temporary file is removed and the target stays as it was.
  ~ReplayHdf5();
  ReplayHdf5(const ReplayHdf5&) = delete;
  ReplayHdf5& operator=(const ReplayHdf5&) = delete;

  void Row(const ReplayRow& row);
  // Writes what is buffered, closes and syncs the file and renames it over the target.
  void Commit();

 private:
  class File;
  std::unique_ptr<File> file_;
};

}  // namespace veltrane::tables
