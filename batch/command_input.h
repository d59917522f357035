// SPDX-License-Identifier: MIT
// Where a command's input comes from: standard input for the name "-", otherwise a file named the
// Linux way, found in another letter case when the exact name does not exist.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "channels/limits/channel_limits.h"
#include "platform/files/regular_file.h"

namespace veltrane::batch {

// The name that stands for standard input or standard output.
inline constexpr std::string_view kStandardStream = "-";
// How standard input is named in messages.
inline constexpr std::string_view kStandardInputName = "standard input";

bool IsStandardStream(std::string_view name);

// The name of the input in messages: the file name as given, or "standard input".
std::string InputName(const std::string& name);

// The existing file `name` means (see files::FindExistingPath); raises RuntimeError carrying it.
std::filesystem::path ExistingInput(const std::string& name);

// The units and limits of the .LIM file beside the constants file `constants_file` (see
// channel_limits.h); none beside standard input.
channels::limits::ChannelLimits UnitsBeside(const std::string& constants_file);

// Refuses (RuntimeError naming both) an output that is one of the inputs under any name, standard
// input among them when it comes from a file. Standard outputs, empty names and inputs that do
// not exist are left to the command.
void RefuseOutputsOntoInputs(const std::vector<std::string>& inputs,
                             const std::vector<std::string>& outputs);

// The whole text of the input; standard input is read to its end, at most the bytes a named text
// file may hold. Raises RuntimeError carrying InputName(name).
std::string ReadInputText(const std::string& name);
inline constexpr auto kMaxStandardInputText = static_cast<std::size_t>(files::kTextFileLimit);

}  // namespace veltrane::batch
