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
#include <optional>
#include <string>
#include <vector>

#include "batch/replay_row.h"
#include "channels/channel_table.h"
#include "channels/limits/channel_limits.h"
#include "records/data_record.h"
#include "tables/row_columns.h"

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

  void Row(const batch::ReplayRow& row);
  // Writes what is buffered, closes and syncs the file and renames it over the target.
  void Commit();

 private:
  class File;
  std::unique_ptr<File> file_;
};

// What the replay's HDF5 file is asked to be.
struct ReplayHdf5Choice {
  std::string file;
  std::string data_file;  // the replay's, as the user named it
  RowColumns columns;     // the columns of `values`, a comment dataset
};

// The replay's HDF5 file as a row sink: created when the replay starts, put in place when the
// replay has succeeded, and removed again when a later output fails.
class ReplayHdf5Output final : public batch::ReplayRowSink {
 public:
  explicit ReplayHdf5Output(ReplayHdf5Choice choice);
  ~ReplayHdf5Output() override;
  ReplayHdf5Output(const ReplayHdf5Output&) = delete;
  ReplayHdf5Output& operator=(const ReplayHdf5Output&) = delete;

  void Start(const channels::ChannelTable& table) override;
  void Take(const batch::ReplayRow& row) override { hdf5_->Row(row); }
  void Finish() override { hdf5_->Commit(); }
  void Withdraw() override;

 private:
  ReplayHdf5Choice choice_;
  std::optional<ReplayHdf5> hdf5_;
};

}  // namespace veltrane::tables
