// SPDX-License-Identifier: MIT
// The pieces of putting a new version of a file in place of the old: where the new version goes,
// what it is named while it is written, and the permission bits it takes.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string_view>

namespace veltrane::files {

// A target reached through a symbolic link is replaced where it lives, so the link survives.
std::filesystem::path FollowLink(const std::filesystem::path& host_path);

// The replacement keeps the old file's permission bits; a new file gets what open() would give it
// (0666 less the umask).
mode_t ModeForReplacement(const std::filesystem::path& target);
mode_t NewFileMode();

// The directory that holds `target` ("." for a bare name).
std::filesystem::path DirectoryOf(const std::filesystem::path& target);

// ".NAME.tmp-SUFFIX" beside `target`: hidden, so that it shows in no directory search; the name is
// cut so that the suffix always fits.
std::filesystem::path HiddenName(const std::filesystem::path& target, std::string_view suffix);

// Copies the ordinary file at `target`, which a save is about to replace, to `backup` (an older
// backup replaced whole, through a hidden name). Returns false, copying nothing, when there is no
// ordinary file at `target`. Raises RuntimeError naming `backup_name` when the copy fails.
bool KeepBackup(const std::filesystem::path& target, const std::filesystem::path& backup,
                std::string_view backup_name);

}  // namespace veltrane::files
