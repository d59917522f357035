// SPDX-License-Identifier: MIT
// Pictures as PNG files, written as every output file is: whole, aside, then put in place, so
// that a file of that name is never half written.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/picture/screen_picture.h"

namespace veltrane::picture {

// The PNG (8-bit RGB) of a picture; std::invalid_argument when its pixels do not match its size.
std::vector<std::uint8_t> EncodePng(const Picture& picture);

// Writes the picture to `path` as files::OutputFile writes: a file there is replaced keeping its
// permission bits, a link is followed, a device is written into; a new file gets 0666 less the
// umask. Failures raise runtime::RuntimeError whose message names the file and says why
// ("Permission denied", "Disk full", "Path not found", ...).
void WritePng(const Picture& picture, const std::filesystem::path& path);

// Writes the picture in `directory` under the first name not taken of STEM.png, STEM-2.png,
// STEM-3.png ...; never replaces anything that holds a name (a file, a link, a link to nothing).
// Returns the path written. Raises as WritePng.
std::filesystem::path WriteNewPng(const Picture& picture, const std::filesystem::path& directory,
                                  const std::string& stem);

}  // namespace veltrane::picture
