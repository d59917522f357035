// SPDX-License-Identifier: MIT
// Any text as a typed DOS name, resolved through a drive map over a small tree: a name is refused
// with the runtime's error or resolves to a path inside the directory its drive maps to, never
// above it. Directory searches give plain names of that directory.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>

#include "fuzz_input.h"
#include "platform/files/directory_search.h"
#include "platform/files/dos_name.h"
#include "platform/files/drive_map.h"
#include "platform/runtime/runtime_error.h"

namespace {

namespace fs = std::filesystem;
using namespace veltrane;

// Drive A: a floppy with a DATA directory; B: that DATA directory itself; C: missing. Names
// without a drive are in the current directory.
struct Tree {
  Tree() {
    char pattern[] = "/tmp/veltrane-fuzz-XXXXXX";
    root = ::mkdtemp(pattern);
    fs::create_directories(root / "FLOPPY" / "DATA" / "OLD");
    for (const char* name : {"FLOPPY/VTCONS.CON", "FLOPPY/DATA/RUN1.DAT", "FLOPPY/data",
                             "FLOPPY/Mixed.txt", "OUTSIDE.DAT"}) {
      std::ofstream(root / name) << "x";
    }
    drives.Map('A', root / "FLOPPY");
    drives.Map('B', root / "FLOPPY" / "DATA");
    drives.Map('C', root / "MISSING");
  }
  ~Tree() {
    std::error_code ignored;
    fs::remove_all(root, ignored);
  }
  fs::path root;
  files::DriveMap drives;
};

void RequireInside(const fs::path& path, const fs::path& drive) {
  const fs::path relative = path.lexically_normal().lexically_relative(drive.lexically_normal());
  fuzz::Require(!relative.empty(), "a path below its drive");
  for (const fs::path& part : relative) fuzz::Require(part != "..", "no path above its drive");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Tree tree;
  const std::string_view name = fuzz::TextOf(data, size);
  try {
    const fs::path drive = tree.drives.DriveDirectory(files::ParseDosName(name, true).drive);
    try {
      RequireInside(tree.drives.Resolve(name), drive);
    } catch (const runtime::RuntimeError&) {
    }
    try {
      RequireInside(tree.drives.ResolveDirectory(name) / "x", drive);
      for (const std::string& found : files::FindFiles(tree.drives, name)) {
        fuzz::Require(found.find('/') == std::string::npos && found != ".." && found != ".",
                      "a search gives names of one directory");
      }
    } catch (const runtime::RuntimeError&) {
    }
  } catch (const runtime::RuntimeError&) {
  }
  return 0;
}
