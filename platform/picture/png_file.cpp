// PNG encoding through libpng's simplified interface, and the temporary file that is renamed
// into place.
#include "platform/picture/png_file.h"

#include <fcntl.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <stdexcept>

#include "platform/files/atomic_file.h"
#include "platform/runtime/runtime_error.h"

namespace veltrane::picture {

namespace fs = std::filesystem;
using runtime::ErrorCode;
using runtime::RuntimeError;

namespace {

// Far more pictures than anyone takes within one second.
constexpr int kMostNamesTried = 1000;

// Groups the system's errors into the few codes the operator is told of; a used-up quota (EDQUOT)
// counts as a full disk, and an error not listed here as a device error.
ErrorCode CodeOf(int error_number) {
  switch (error_number) {
    case EACCES:
    case EPERM:
    case EROFS:
      return ErrorCode::PermissionDenied;
    case ENOSPC:
    case EDQUOT:
      return ErrorCode::DiskFull;
    case ENOENT:
    case ENOTDIR:
      return ErrorCode::PathNotFound;
    default:
      return ErrorCode::DeviceIoError;
  }
}

RuntimeError WriteFailed(const fs::path& where, int error_number) {
  const ErrorCode code = CodeOf(error_number);
  return RuntimeError(code, {}, 0,
                      "veltrane: the picture " + where.string() +
                          " cannot be written: " + std::string(runtime::MessageOf(code)));
}

mode_t NewFileMode() {
  // The umask can only be read by setting it, so it is set to 0 and put back at once. A umask of
  // 022 gives 0666 & ~022 = 0644.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// A bare name such as "a.png" has an empty parent path, which here means the current directory.
fs::path DirectoryOf(const fs::path& path) {
  return path.has_parent_path() ? path.parent_path() : fs::path(".");
}

void WriteAll(int fd, const std::vector<std::uint8_t>& bytes, const fs::path& where) {
  // write may take fewer bytes than asked, so each pass goes on from `done`; an interrupted call
  // (EINTR) wrote nothing and is simply repeated.
  for (std::size_t done = 0; done < bytes.size();) {
    const ssize_t wrote = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote < 0) throw WriteFailed(where, errno);
    done += static_cast<std::size_t>(wrote);
  }
}

// A hidden file beside `target` holding the bytes, synced; removed again unless Keep() is called.
// Failures name the target.
class TemporaryFile {
 public:
  TemporaryFile(const fs::path& target, const std::vector<std::uint8_t>& bytes)
      : path_((DirectoryOf(target) / ".veltrane-picture.tmp-XXXXXX").string()) {
    // mkostemp replaces the six X's inside path_ itself, so from here on path_ is the real name,
    // the one to rename or unlink.
    const int fd = ::mkostemp(path_.data(), O_CLOEXEC);
    if (fd < 0) throw WriteFailed(target, errno);
    try {
      WriteAll(fd, bytes, target);
      // mkostemp makes the file readable by its owner only, hence the fchmod. The fsync comes
      // before any rename, so that the final name is not given to data still unwritten.
      if (::fchmod(fd, NewFileMode()) != 0 || ::fsync(fd) != 0) throw WriteFailed(target, errno);
    } catch (...) {
      ::close(fd);
      ::unlink(path_.c_str());
      // The destructor does not run for an object whose constructor throws, so the file is closed
      // and unlinked by hand here.
      throw;
    }
    // Outside the try block, because the handler above closes fd too and a descriptor must not be
    // closed twice.
    if (::close(fd) != 0) {
      ::unlink(path_.c_str());
      throw WriteFailed(target, errno);
    }
  }
  ~TemporaryFile() {
    if (!kept_) ::unlink(path_.c_str());
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  const char* Path() const { return path_.c_str(); }
  // To be called once the file has been renamed: the temporary name is then no longer this
  // object's to unlink.
  void Keep() { kept_ = true; }

 private:
  std::string path_;
  bool kept_ = false;
};

// For the stem "a": number 1 gives "a.png", number 2 "a-2.png".
std::string NameFor(const std::string& stem, int number) {
  return number == 1 ? stem + ".png" : stem + "-" + std::to_string(number) + ".png";
}

}  // namespace

std::vector<std::uint8_t> EncodePng(const Picture& picture) {
  // libpng gets a bare pointer and trusts the size, so a short buffer would be read past its end.
  // A picture of 2 x 2 pixels needs exactly 12 bytes.
  if (picture.rgb.size() != static_cast<std::size_t>(picture.width * picture.height * 3)) {
    throw std::invalid_argument("a picture's pixels do not match its size");
  }
  // libpng wants the structure zeroed, apart from the version, before its first use.
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(picture.width);
  image.height = static_cast<png_uint_32>(picture.height);
  image.format = PNG_FORMAT_RGB;
  const void* pixels = picture.rgb.data();
  png_alloc_size_t size = 0;
  std::vector<std::uint8_t> bytes;
  // The first call measures, the second writes.
  if (png_image_write_to_memory(&image, nullptr, &size, 0, pixels, 0, nullptr) != 0) {
    bytes.resize(size);
    if (png_image_write_to_memory(&image, bytes.data(), &size, 0, pixels, 0, nullptr) != 0) {
      // The second call sets `size` to the bytes it really wrote, and the vector is cut to that.
      bytes.resize(size);
      return bytes;
    }
  }
  // Reached when either call fails, the measuring or the writing one.
  const std::string message = image.message;
  png_image_free(&image);
  throw RuntimeError(ErrorCode::Refused, {}, 0,
                     "veltrane: the picture cannot be made a PNG: " + message);
}

// Through the files' atomic output, so that not even a killed batch replay leaves a partial file.
void WritePng(const Picture& picture, const fs::path& path) {
  // Encoded before the output is opened and outside the try block, so a picture that cannot be
  // encoded touches no file and keeps its own message.
  const std::vector<std::uint8_t> bytes = EncodePng(picture);
  try {
    files::AtomicFile file(path, path.string());
    file.Write({reinterpret_cast<const char*>(bytes.data()), bytes.size()});
    file.Commit(NewFileMode());
  } catch (const RuntimeError& error) {
    // The code is kept, so a caller can still tell a full disk from a denied permission; only the
    // message is made to name the picture.
    throw RuntimeError(error.Code(), {}, 0,
                       "veltrane: the picture " + path.string() +
                           " cannot be written: " + std::string(runtime::MessageOf(error.Code())));
  }
}

fs::path WriteNewPng(const Picture& picture, const fs::path& directory, const std::string& stem) {
  // Written once, in the directory of the final name, since a rename cannot cross file systems.
  // The name with number 1 serves here only to give the directory and to be named in errors.
  TemporaryFile temporary(directory / NameFor(stem, 1), EncodePng(picture));
  for (int number = 1; number <= kMostNamesTried; ++number) {
    const fs::path target = directory / NameFor(stem, number);
    // RENAME_NOREPLACE tests and renames in one step, so a file that another process makes
    // meanwhile is not overwritten. With STEM.png and STEM-2.png taken, the third pass succeeds
    // with STEM-3.png.
    if (::renameat2(AT_FDCWD, temporary.Path(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) {
      temporary.Keep();
      return target;
    }
    // Only a taken name is worth another try; any other error would not be cured by a new number.
    if (errno != EEXIST) throw WriteFailed(target, errno);
  }
  // The temporary file is removed by its destructor as the exception leaves.
  const fs::path first = directory / NameFor(stem, 1);
  throw RuntimeError(ErrorCode::Refused, {}, 0,
                     "veltrane: every name for the picture " + first.string() + " is taken");
}

}  // namespace veltrane::picture
