// SPDX-License-Identifier: MIT
// HDF5's C API through small owning handles. Rows gather in blocks of kBlockRows, one chunk of
// each dataset; each block grows every dataset by its rows, and its chunks are shuffled and
// deflated as HDF5's own filters would (on worker threads, with more than one job) and written
// whole, in order, by HDF5's direct chunk write. The last block's chunks are filled out with
// zeros, which lie past the datasets' end.
#include "tables/hdf5/replay_hdf5.h"

#include <hdf5.h>
#include <hdf5_hl.h>
#include <sys/stat.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "batch/command_input.h"
#include "platform/files/host_io.h"
#include "platform/files/output_file.h"
#include "platform/runtime/runtime_error.h"
#include "platform/text/cp437_text.h"
#include "records/record_timestamp.h"
#include "tables/hdf5/chunk_press.h"

namespace veltrane::tables {

namespace {

using runtime::ErrorCode;
using runtime::RuntimeError;

constexpr hsize_t kBlockRows = 8192;
// Level 1: a million records of 72 channels take 6 % more room than at level 4, in 60 % of the
// time.
constexpr unsigned kDeflateLevel = 1;

// An HDF5 identifier closed by its own close call.
class Handle {
 public:
  Handle() = default;
  Handle(hid_t id, herr_t (*close)(hid_t)) : id_(id), close_(close) {}
  ~Handle() { Reset(); }
  Handle(Handle&& other) noexcept : id_(other.id_), close_(other.close_) { other.id_ = -1; }
  Handle& operator=(Handle&& other) noexcept {
    Reset();
    id_ = other.id_;
    close_ = other.close_;
    other.id_ = -1;
    return *this;
  }
  hid_t Get() const { return id_; }
  // Closes now; false when the close failed (for a file: its last writes failed).
  bool Reset() {
    const hid_t id = id_;
    id_ = -1;
    return id < 0 || close_(id) >= 0;
  }

 private:
  hid_t id_ = -1;
  herr_t (*close_)(hid_t) = nullptr;
};

// A fixed-length string type, in the file and in memory: the timestamps (ASCII), the comments.
Handle FixedTextType(std::size_t length, H5T_cset_t characters) {
  Handle type(H5Tcopy(H5T_C_S1), H5Tclose);
  H5Tset_size(type.Get(), length);
  H5Tset_strpad(type.Get(), H5T_STR_NULLPAD);
  H5Tset_cset(type.Get(), characters);
  return type;
}

// A variable-length UTF-8 string, for attributes.
Handle TextType() {
  Handle type(H5Tcopy(H5T_C_S1), H5Tclose);
  H5Tset_size(type.Get(), H5T_VARIABLE);
  H5Tset_cset(type.Get(), H5T_CSET_UTF8);
  return type;
}

// One dataset and the rows of the block not yet written.
struct Column {
  Handle dataset;
  hid_t memory_type = -1;
  Handle own_type;          // the type both in the file and in memory, when it is not predefined
  std::size_t width = 1;    // values a row (the channels of `values`), 1 for the others
  std::size_t element = 0;  // bytes a value
  std::vector<unsigned char> block;
};

// A host file name as attribute text: UTF-8 stays as it is; a name that is no UTF-8 is read as
// code page 437, so that every reader can decode it.
std::string NameAttribute(const std::string& name) {
  try {
    text::Cp437OfUtf8(name);
    return name;
  } catch (const std::invalid_argument&) {
    return text::Utf8OfCp437(name);
  }
}

}  // namespace

class ReplayHdf5::File {
 public:
  File(const std::string& file_name, std::vector<int> chosen, const channels::ChannelTable& table,
       const Hdf5Names& names, const channels::limits::ChannelLimits* units, bool comments,
       int jobs)
      : name_(file_name),
        chosen_(std::move(chosen)),
        comments_(comments),
        press_(jobs - 1, static_cast<int>(kDeflateLevel),
               [this](std::size_t tag, const std::vector<unsigned char>& bytes) {
                 WriteChunk(tag, bytes);
               }) {
    KeepLibraryOutOfExit();
    H5Eset_auto2(H5E_DEFAULT, nullptr, nullptr);  // failures are raised, not printed
    RefuseNonOrdinaryTarget();
    output_ = std::make_unique<files::OutputFile>(file_name, file_name);
    // The library writes by name, through the one writer's unnamed file: nothing of it has a name
    // (not even after kill -9) until the commit links it into place. That name is a link in /proc
    // whose target has no name: the stdio driver opens it as it is, where the default driver
    // insists on resolving it.
    try {
      const Handle access(Check(H5Pcreate(H5P_FILE_ACCESS)), H5Pclose);
      Check(H5Pset_fapl_stdio(access.Get()));
      file_ = Handle(
          H5Fcreate(output_->ContentPath().c_str(), H5F_ACC_TRUNC, H5P_DEFAULT, access.Get()),
          H5Fclose);
      Check(file_.Get());
      AddColumns();
      AddDimensions();
      AddAttributes(table, names);
      if (units != nullptr) AddUnits(*units);
    } catch (...) {
      Discard();
      throw;
    }
  }

  ~File() {
    if (!committed_) Discard();
  }

  void Row(const batch::ReplayRow& row) {
    Put(kRecord, row.record);
    std::array<char, records::kIsoTimestampLength>
        stamp{};  // all NUL, an empty string, for no moment
    records::WriteIsoTimestamp(row.date, row.time, stamp.data());
    Put(kTimestamp, stamp);
    Put(kElapsed, row.elapsed_seconds);
    Put(kGas, row.gas);
    for (const int channel : chosen_) Put(kValues, row.values[static_cast<std::size_t>(channel)]);
    Put(kJoulesIn, row.joules_in);
    Put(kJoulesOut, row.joules_out);
    Put(kChannel80, row.channel80);
    if (comments_) {
      std::array<char, kHdf5CommentLength> comment{};
      const std::string_view text = text::Utf8OfField(row.comment, scratch_);
      std::copy_n(text.begin(), std::min(text.size(), comment.size()), comment.begin());
      Put(kComment, comment);
    }
    if (++rows_in_block_ == kBlockRows) WriteBlock();
  }

  void Commit() {
    WriteBlock();
    press_.Drain();
    columns_.clear();
    channel_.Reset();
    if (!file_.Reset()) Fail(EIO);
    output_->Commit();
    committed_ = true;
  }

 private:
  enum ColumnIndex : std::size_t {
    kRecord,
    kTimestamp,
    kElapsed,
    kGas,
    kValues,
    kJoulesIn,
    kJoulesOut,
    kChannel80,
    kComment,  // only with comments
    kColumnCount
  };

  // What failed may not close (its last writes fail again); the output goes all the same, and the
  // library is kept from closing it once more at exit.
  void Discard() {
    columns_.clear();
    channel_.Reset();
    file_.Reset();
    output_.reset();
  }

  // A failed close leaves the file open inside the library, whose exit handler would then close it
  // again and crash; every file is closed (or given up) before the tool exits, so the handler has
  // nothing to do. It can only be refused before the library's first call.
  static void KeepLibraryOutOfExit() {
    static const bool kept = H5dont_atexit() >= 0;
    static_cast<void>(kept);
  }

  [[noreturn]] void Fail(int error_number) const {
    throw files::HostError(error_number == 0 ? EIO : error_number, name_, name_);
  }

  // HDF5 reports a failure as a negative result; errno tells why when a system call failed.
  template <typename Result>
  Result Check(Result result) const {
    if (result < 0) Fail(errno);
    return result;
  }

  // An HDF5 file can only be a plain file: a directory, a device or a pipe is refused before
  // anything is opened.
  void RefuseNonOrdinaryTarget() const {
    struct stat status {};
    if (::stat(name_.c_str(), &status) == 0 && !S_ISREG(status.st_mode)) {
      throw RuntimeError(ErrorCode::Refused, name_, 0, "an HDF5 file must be an ordinary file");
    }
  }

  // `values` is two-dimensional (records by channels) for any number of channels, so that a
  // reader's code does not depend on how many were chosen.
  void AddColumn(ColumnIndex index, const char* name, hid_t file_type, hid_t memory_type,
                 std::size_t width, Handle own_type = {}) {
    const int rank = index == kValues ? 2 : 1;
    const std::array<hsize_t, 2> start = {0, width};
    const std::array<hsize_t, 2> most = {H5S_UNLIMITED, width};
    const std::array<hsize_t, 2> chunk = {kBlockRows, width};
    const Handle space(Check(H5Screate_simple(rank, start.data(), most.data())), H5Sclose);
    const Handle properties(Check(H5Pcreate(H5P_DATASET_CREATE)), H5Pclose);
    Check(H5Pset_chunk(properties.Get(), rank, chunk.data()));
    Check(H5Pset_shuffle(properties.Get()));
    Check(H5Pset_deflate(properties.Get(), kDeflateLevel));
    // No modification times in the object headers: the same replay gives the same bytes.
    Check(H5Pset_obj_track_times(properties.Get(), 0));
    Column& column = columns_[index];
    column.dataset = Handle(Check(H5Dcreate2(file_.Get(), name, file_type, space.Get(), H5P_DEFAULT,
                                             properties.Get(), H5P_DEFAULT)),
                            H5Dclose);
    column.memory_type = memory_type;
    column.own_type = std::move(own_type);
    column.width = width;
    column.element = H5Tget_size(memory_type);
    column.block.reserve(kBlockRows * width * column.element);
  }

  void AddColumns() {
    columns_.resize(comments_ ? kColumnCount : kComment);
    AddColumn(kRecord, "record", H5T_STD_I64LE, H5T_NATIVE_INT64, 1);
    Handle stamp = FixedTextType(records::kIsoTimestampLength, H5T_CSET_ASCII);
    const hid_t stamp_type = stamp.Get();
    AddColumn(kTimestamp, "timestamp", stamp_type, stamp_type, 1, std::move(stamp));
    AddColumn(kElapsed, "elapsed_seconds", H5T_STD_I32LE, H5T_NATIVE_INT32, 1);
    AddColumn(kGas, "gas", H5T_IEEE_F32LE, H5T_NATIVE_FLOAT, 1);
    AddColumn(kValues, "values", H5T_IEEE_F32LE, H5T_NATIVE_FLOAT, chosen_.size());
    AddColumn(kJoulesIn, "joules_in", H5T_IEEE_F32LE, H5T_NATIVE_FLOAT, 1);
    AddColumn(kJoulesOut, "joules_out", H5T_IEEE_F32LE, H5T_NATIVE_FLOAT, 1);
    AddColumn(kChannel80, "ch80", H5T_IEEE_F32LE, H5T_NATIVE_FLOAT, 1);
    if (!comments_) return;
    Handle comment = FixedTextType(kHdf5CommentLength, H5T_CSET_UTF8);
    const hid_t comment_type = comment.Get();
    AddColumn(kComment, "comment", comment_type, comment_type, 1, std::move(comment));
  }

  // The datasets' axes as netCDF readers (xarray through h5netcdf) name them: every dataset runs
  // along `record`, and `values` across `channel` too, a dataset of the channels' numbers.
  void AddDimensions() {
    const hid_t record = columns_[kRecord].dataset.Get();
    Check(H5DSset_scale(record, "record"));
    for (const Column& column : columns_) {
      if (column.dataset.Get() != record) Check(H5DSattach_scale(column.dataset.Get(), record, 0));
    }
    const hsize_t count = chosen_.size();
    const Handle space(Check(H5Screate_simple(1, &count, nullptr)), H5Sclose);
    const Handle properties(Check(H5Pcreate(H5P_DATASET_CREATE)), H5Pclose);
    Check(H5Pset_obj_track_times(properties.Get(), 0));
    channel_ = Handle(Check(H5Dcreate2(file_.Get(), "channel", H5T_STD_I32LE, space.Get(),
                                       H5P_DEFAULT, properties.Get(), H5P_DEFAULT)),
                      H5Dclose);
    const std::vector<std::int32_t> numbers(chosen_.begin(), chosen_.end());
    Check(
        H5Dwrite(channel_.Get(), H5T_NATIVE_INT32, H5S_ALL, H5S_ALL, H5P_DEFAULT, numbers.data()));
    Check(H5DSset_scale(channel_.Get(), "channel"));
    Check(H5DSattach_scale(columns_[kValues].dataset.Get(), channel_.Get(), 1));
  }

  // An attribute of `count` values of `type` (a scalar for 0).
  void Attribute(hid_t owner, const char* name, hid_t file_type, hid_t memory_type,
                 std::size_t count, const void* data) {
    const hsize_t extent = count;
    const Handle space(
        Check(count == 0 ? H5Screate(H5S_SCALAR) : H5Screate_simple(1, &extent, nullptr)),
        H5Sclose);
    const Handle attribute(
        Check(H5Acreate2(owner, name, file_type, space.Get(), H5P_DEFAULT, H5P_DEFAULT)), H5Aclose);
    Check(H5Awrite(attribute.Get(), memory_type, data));
  }

  void TextAttribute(hid_t owner, const char* name, const std::string& text) {
    const Handle type = TextType();
    const char* data = text.c_str();
    Attribute(owner, name, type.Get(), type.Get(), 0, &data);
  }

  void TextsAttribute(hid_t owner, const char* name, const std::vector<std::string>& texts) {
    const Handle type = TextType();
    std::vector<const char*> data;
    data.reserve(texts.size());
    for (const std::string& text : texts) data.push_back(text.c_str());
    Attribute(owner, name, type.Get(), type.Get(), data.size(), data.data());
  }

  void AddAttributes(const channels::ChannelTable& table, const Hdf5Names& names) {
    TextAttribute(file_.Get(), "data_file", NameAttribute(names.data_file));
    TextAttribute(file_.Get(), "constants_file", NameAttribute(names.constants_file));
    std::vector<std::string> short_names;
    std::vector<std::string> long_names;
    std::vector<float> offsets;
    std::vector<float> scales;
    for (const int channel : chosen_) {
      short_names.push_back(text::Utf8OfCp437(table[channel].ShortSymbolName));
      long_names.push_back(text::Utf8OfCp437(table[channel].LongSymbolName));
      offsets.push_back(table[channel].OffsetVolts);
      scales.push_back(table[channel].ScaleFactor);
    }
    const hid_t values = columns_[kValues].dataset.Get();
    std::vector<std::int32_t> numbers(chosen_.begin(), chosen_.end());
    Attribute(values, "channels", H5T_STD_I32LE, H5T_NATIVE_INT32, numbers.size(), numbers.data());
    TextsAttribute(values, "short_names", short_names);
    TextsAttribute(values, "long_names", long_names);
    Attribute(values, "offset_volts", H5T_IEEE_F32LE, H5T_NATIVE_FLOAT, offsets.size(),
              offsets.data());
    // Not "scale_factor": netCDF readers (xarray) take that for packed data and multiply by it.
    Attribute(values, "scale_factors", H5T_IEEE_F32LE, H5T_NATIVE_FLOAT, scales.size(),
              scales.data());
    const hid_t ch80 = columns_[kChannel80].dataset.Get();
    TextAttribute(ch80, "short_name", text::Utf8OfCp437(table[80].ShortSymbolName));
    TextAttribute(ch80, "long_name", text::Utf8OfCp437(table[80].LongSymbolName));
  }

  void AddUnits(const channels::limits::ChannelLimits& units) {
    std::vector<std::string> texts;
    for (const int channel : chosen_) texts.push_back(units[channel].unit);
    // Not "units", which netCDF readers take for one text of the whole dataset.
    TextsAttribute(columns_[kValues].dataset.Get(), "channel_units", texts);
    TextAttribute(columns_[kChannel80].dataset.Get(), "unit", units[80].unit);
  }

  template <typename Value>
  void Put(ColumnIndex index, const Value& value) {
    std::vector<unsigned char>& block = columns_[index].block;
    const auto* bytes = reinterpret_cast<const unsigned char*>(&value);
    block.insert(block.end(), bytes, bytes + sizeof value);
  }

  // Grows every dataset by the block's rows and hands its chunks to the press.
  void WriteBlock() {
    if (rows_in_block_ == 0) return;
    for (std::size_t index = 0; index < columns_.size(); ++index) {
      Column& column = columns_[index];
      const std::array<hsize_t, 2> size = {rows_written_ + rows_in_block_, column.width};
      Check(H5Dset_extent(column.dataset.Get(), size.data()));
      std::vector<unsigned char> chunk = std::move(column.block);
      chunk.resize(kBlockRows * column.width * column.element);
      column.block.clear();
      column.block.reserve(chunk.size());
      press_.Put(rows_written_ / kBlockRows * columns_.size() + index, std::move(chunk),
                 column.element);
    }
    rows_written_ += rows_in_block_;
    rows_in_block_ = 0;
  }

  // The chunk of a tag: the block's number times the columns, plus the column.
  void WriteChunk(std::size_t tag, const std::vector<unsigned char>& bytes) {
    const Column& column = columns_[tag % columns_.size()];
    const std::array<hsize_t, 2> offset = {tag / columns_.size() * kBlockRows, 0};
    Check(H5Dwrite_chunk(column.dataset.Get(), H5P_DEFAULT, 0, offset.data(), bytes.size(),
                         bytes.data()));
  }

  std::string name_;
  std::unique_ptr<files::OutputFile> output_;
  std::vector<int> chosen_;
  bool comments_;
  std::string scratch_;  // a comment's UTF-8 where it is not ASCII
  Handle file_;
  std::vector<Column> columns_;
  Handle channel_;
  hsize_t rows_written_ = 0;
  hsize_t rows_in_block_ = 0;
  bool committed_ = false;
  ChunkPress press_;  // last: its threads stop before the columns go
};

ReplayHdf5::ReplayHdf5(const std::string& file_name, std::vector<int> chosen,
                       const channels::ChannelTable& table, const Hdf5Names& names,
                       const channels::limits::ChannelLimits* units, bool comments, int jobs)
    : file_(std::make_unique<File>(file_name, std::move(chosen), table, names, units, comments,
                                   jobs)) {}

ReplayHdf5::~ReplayHdf5() = default;

void ReplayHdf5::Row(const batch::ReplayRow& row) { file_->Row(row); }

void ReplayHdf5::Commit() { file_->Commit(); }

ReplayHdf5Output::ReplayHdf5Output(ReplayHdf5Choice choice) : choice_(std::move(choice)) {}

ReplayHdf5Output::~ReplayHdf5Output() = default;

void ReplayHdf5Output::Start(const channels::ChannelTable& table) {
  const RowColumns& columns = choice_.columns;
  const std::optional<channels::limits::ChannelLimits> units = UnitsAskedFor(columns);
  hdf5_.emplace(
      choice_.file, ChannelsOf(columns, table), table,
      Hdf5Names{batch::InputName(choice_.data_file), batch::InputName(columns.constants_file)},
      units ? &*units : nullptr, columns.comments, columns.jobs);
}

void ReplayHdf5Output::Withdraw() {
  std::error_code ignored;
  std::filesystem::remove(choice_.file, ignored);
}

}  // namespace veltrane::tables
