// Runs a print command with the job on its standard input and its output captured, so nothing it
// writes reaches the program's screen.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace veltrane::io {

// Runs `command` through /bin/sh -c (the command line is the operator's own configuration, so the
// shell's quoting and redirections are welcome; the job itself never passes through the shell).
// The job is written to the command's standard input while its standard output and error are read,
// so a talkative command cannot stall. Returns nothing when the command exits with status 0,
// otherwise why it failed: what it wrote (lines joined with "; "), or its exit status or signal.
// A command that exits 0 without reading all of the job has still succeeded.
std::optional<std::string> RunPrintCommand(const std::string& command, std::string_view job);

}  // namespace veltrane::io
